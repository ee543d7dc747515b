"""Result objects: operating points, selections, pictures and air states."""
from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path

#: The octave bands of sound data, Hz.
BANDS_HZ = (63, 125, 250, 500, 1000, 2000, 4000, 8000)


@dataclass(frozen=True)
class OperatingPoint:
    """What a device does at one flow.

    Flows are in the record's unit (l/s, or m/s for devices rated by
    velocity), pressures in Pa, levels in dB per octave band (``BANDS_HZ``)
    and dB(A), the throw L0.2 in m. Sound figures are None when the data give
    none at this point (``sound_result`` says why); ``outside_data`` is True
    when the flow lies outside the measured range and every figure is
    extrapolated.
    """

    flow: float
    pressure_drop: float
    pressure_range: tuple[float, float]
    damper_position: float | None
    damper_result: int  # 0, 1 throttled to its limit, -500 beyond fully open
    sound_power: tuple[float, ...] | None
    attenuation: tuple[float, ...] | None
    lwa: float | None
    lpa: float | None
    sound_result: int
    throw: float | None
    outside_data: bool


@dataclass(frozen=True)
class Miss:
    """A limit a candidate misses: its figure, the limit and by how much."""

    limit: str  # "pressure-drop", "lpa", "nr", "flow-range", "throw-short", ...
    value: float
    bound: float
    excess: float


@dataclass(frozen=True)
class Candidate:
    """One device of a selection, with its figures at the duty.

    ``point`` is None when the duty lies outside the device's data;
    ``room_levels`` (dB per band in the room), ``nr`` and ``nc`` are None
    without sound figures. The candidate fits when it misses nothing.
    """

    class_id: str
    code: str
    velocity_based: bool
    record_flow: float
    duct_area: float
    room_attenuation: float
    point: OperatingPoint | None
    room_levels: tuple[float, ...] | None
    nr: float | None
    nc: float | None
    misses: tuple[Miss, ...]

    @property
    def fits(self) -> bool:
        """True when the candidate meets every limit of the duty."""
        return not self.misses


@dataclass(frozen=True)
class Selection:
    """The candidates of a selection: the ``fitting`` ones first, best first."""

    candidates: tuple[Candidate, ...]
    fitting: int
    min_throw: float | None
    max_throw: float | None

    @property
    def best(self) -> Candidate | None:
        """The best candidate that meets the duty, or None."""
        return self.candidates[0] if self.fitting else None

    @property
    def fits(self) -> tuple[Candidate, ...]:
        """The candidates that meet the duty, best first."""
        return self.candidates[: self.fitting]


@dataclass(frozen=True)
class Picture:
    """A drawing as an SVG document and a PNG picture; a notebook shows it."""

    svg: str
    png: bytes

    def _repr_svg_(self) -> str:
        return self.svg

    def _repr_png_(self) -> bytes:
        return self.png

    def save(self, path: str | Path) -> None:
        """Writes the picture as SVG or PNG, as the file's extension says."""
        path = Path(path)
        if path.suffix.lower() == ".svg":
            path.write_text(self.svg, encoding="utf-8")
        elif path.suffix.lower() == ".png":
            path.write_bytes(self.png)
        else:
            raise ValueError(f"{path}: a picture is saved as .svg or .png")


@dataclass(frozen=True)
class Diagram(Picture):
    """A device diagram with what it shows at the operating point."""

    header: str
    pressure_drop: float
    throw: float


@dataclass(frozen=True)
class AirState:
    """The state of moist air at 1000 hPa."""

    temperature: float  # degC
    relative_humidity: float  # %
    humidity_ratio: float  # kg water per kg dry air
    enthalpy: float  # kJ per kg dry air
    saturation_humidity_ratio: float  # kg/kg
    dew_point: float | None  # degC; None below -30 degC
