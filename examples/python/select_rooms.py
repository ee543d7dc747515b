"""Chooses the air devices of a few rooms by their duty, keeps them in a
project and writes the selection report.

Usage: select_rooms.py OUT_DIR [LANGUAGE]
"""
import sys
from pathlib import Path

import velkora

# Each room: its name, supply flow (l/s) with the noise rating it must keep
# and the distance its jet has to the wall (m), and the exhaust flow (l/s)
# through a damper that takes up the given pressure (Pa).
ROOMS = [
    ("Office 2.01", 90, 30, 5.0, 80, 20),
    ("Office 2.02", 100, 30, 6.0, 90, 100),
    ("Meeting room 2.03", 140, 35, 4.0, 140, 100),
]


def choose(catalogue, room, flow, **duty):
    """The best device for a duty, stored as a part of the room."""
    best = catalogue.select(flow, **duty).best
    if best is None:
        raise SystemExit(f"{room.attributes[501]}: no device meets {duty}")
    part = room.add_part(best.class_id)
    part.attributes.update({501: best.code, 502: best.class_id, 401: float(flow),
                            402: float(duty.get("pressure", 0))})
    point = best.point
    print(f"{room.attributes[501]:<18} {best.code:<12} {flow:6.1f} l/s {point.pressure_drop:6.1f} Pa"
          f"  LpA {point.lpa:4.1f} dB(A)  NR {best.nr:4.1f}")


def main(out: Path, language: str) -> None:
    data = Path(velkora.data_directory())
    out.mkdir(parents=True, exist_ok=True)
    velkora.build_catalogue(data / "catalogues/air_devices.tcs", out / "air_devices.tdb")
    velkora.build_text_table(data / "texts.txs", out / "texts.vkr")
    with velkora.Catalogue(out / "air_devices.tdb") as catalogue, \
            velkora.Texts(out / "texts.vkr") as texts, velkora.Project() as project:
        project.attributes[501] = "Second floor"
        for name, supply, nr, wall, exhaust, pressure in ROOMS:
            room = project.add_page()
            room.attributes[501] = name
            choose(catalogue, room, supply, kind="supply", max_nr=nr, wall_distance=wall)
            choose(catalogue, room, exhaust, kind="damper", pressure=pressure, max_nr=nr)
        project.save(out / "project.vpr")
        pages = velkora.write_selection_report(out / "selection-report.pdf", project, catalogue,
                                               texts, language=language)
    print(f"report: selection-report.pdf, {pages} pages")


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1])
    main(Path(sys.argv[1]), sys.argv[2] if len(sys.argv) == 3 else "en")
