"""Diagrams and product drawings as SVG documents an XML reader accepts and
PNG pictures of the size asked for."""
import struct
import xml.etree.ElementTree as ElementTree

import pytest

import velkora

SVG = "{http://www.w3.org/2000/svg}"


def png_size(png: bytes) -> tuple[int, int]:
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", png[16:24])


def drawn_elements(svg: str) -> list:
    root = ElementTree.fromstring(svg)
    assert root.tag == SVG + "svg"
    return [e for e in root.iter() if e.tag in (SVG + "path", SVG + "use")]


@pytest.mark.parametrize("kind", ["pressure-sound", "throw"])
def test_a_diagram_is_svg_and_png(catalogue, kind):
    diagram = catalogue.diagram(["VKQ-600-250"], 100, kind=kind, width=800, height=500)
    root = ElementTree.fromstring(diagram.svg)
    assert (root.get("width"), root.get("height")) == ("800px", "500px")
    assert len(drawn_elements(diagram.svg)) > 50
    assert png_size(diagram.png) == (800, 500)
    assert diagram._repr_svg_() is diagram.svg and diagram._repr_png_() is diagram.png
    assert "VKQ" in diagram.header
    point = catalogue.operating_point("VKQ-600-250", 100)
    assert diagram.pressure_drop == pytest.approx(point.pressure_drop)
    if kind == "throw":
        assert diagram.throw == pytest.approx(point.throw, rel=0.01)


def test_a_product_drawing_is_a_sheet(catalogue, tmp_path):
    drawing = catalogue.product("VKQ-600-250").drawing(width=840, height=594, dpi=51)
    assert len(drawn_elements(drawing.svg)) > 100
    assert png_size(drawing.png) == (840, 594)
    drawing.save(tmp_path / "sheet.svg")
    drawing.save(tmp_path / "sheet.png")
    assert (tmp_path / "sheet.png").read_bytes() == drawing.png
    with pytest.raises(ValueError):
        drawing.save(tmp_path / "sheet.gif")


def test_what_cannot_be_drawn_is_refused(catalogue):
    with pytest.raises(velkora.NotFoundError, match="VXX-1") as failure:
        catalogue.diagram(["VXX-1"], 100)
    assert failure.value.reason
    with pytest.raises(velkora.NotFoundError, match="no product drawing"):
        catalogue.product("VEX-100").drawing()
    with pytest.raises(ValueError, match="neither"):
        catalogue.diagram(["VKQ-600-250"], kind="bar")
