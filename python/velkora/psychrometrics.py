"""The state of moist air at a total pressure of 1000 hPa."""
from __future__ import annotations

from . import _velkora
from .results import AirState


def air_state(temperature: float, *, relative_humidity: float | None = None,
              humidity_ratio: float | None = None, enthalpy: float | None = None) -> AirState:
    """The state of air at `temperature` (degC) and exactly one of relative
    humidity (%), humidity ratio (kg/kg) or enthalpy (kJ/kg). ValueError for a
    state moist air cannot have (drier than dry air, wetter than saturated)."""
    given = [v is not None for v in (relative_humidity, humidity_ratio, enthalpy)]
    if sum(given) != 1:
        raise ValueError("give exactly one of relative_humidity, humidity_ratio, enthalpy")
    if not -30 <= temperature <= 99:
        raise ValueError("the temperature must lie between -30 and 99 degC")
    saturation = _velkora.humidity_ratio(temperature, 100)
    if relative_humidity is not None:
        if not 0 <= relative_humidity <= 100:
            raise ValueError("the relative humidity must lie between 0 and 100 %")
        x = _velkora.humidity_ratio(temperature, relative_humidity)
    elif humidity_ratio is not None:
        x = humidity_ratio
    else:
        # Enthalpy is linear in the humidity ratio at a given temperature.
        dry = _velkora.enthalpy(temperature, 0)
        x = (enthalpy - dry) / (_velkora.enthalpy(temperature, 1) - dry)
    if x < 0:
        raise ValueError("the air would be drier than dry air")
    if x > saturation * (1 + 1e-9):
        raise ValueError(f"the air would hold more water than saturated air ({saturation:.5f} kg/kg)")
    return AirState(temperature, _velkora.relative_humidity(temperature, x), x,
                    _velkora.enthalpy(temperature, x), saturation, _velkora.dew_point(x))
