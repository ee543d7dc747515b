"""The selection report in every sample language read back by pdftotext,
documents and their refusals, and DXF drawings read back by ezdxf."""
import subprocess

import ezdxf
import pytest

import velkora

# Text numbers of the report's title, room and product-code headings.
HEADINGS = (201, 206, 209)


@pytest.fixture
def project():
    with velkora.Project() as project:
        project.attributes[501] = "Level 1"
        room = project.add_page()
        room.attributes[501] = "Office 1.01"
        for cls, code, flow, dp in (("ASD", "VKQ-600-250", 100.0, 0.0),
                                    ("DMP", "VDM-200-B", 150.0, 40.0)):
            part = room.add_part(cls)
            part.attributes.update({501: code, 502: cls, 401: flow, 402: dp})
        yield project


def pdf_text(path) -> str:
    return subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout


def pdf_pages(path) -> int:
    info = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


@pytest.mark.parametrize("language", sorted(velkora.LANGUAGES))
def test_the_report_reads_back_in_its_language(tmp_path, project, catalogue, texts, language):
    path = tmp_path / f"report-{language}.pdf"
    pages = velkora.write_selection_report(path, project, catalogue, texts, language=language)
    assert pages == pdf_pages(path) > 1  # the room, then the product drawing on a page of its own
    text = pdf_text(path)
    for number in HEADINGS:
        assert texts.text(number, language) in text
    assert "VKQ-600-250" in text and "VDM-200-B" in text
    separator = texts.text(231, language)
    assert f"24{separator}5" in text  # VKQ-600-250's pressure drop at 100 l/s


def test_the_report_as_rtf(tmp_path, project, catalogue, texts):
    path = tmp_path / "report.rtf"
    velkora.write_selection_report(path, project, catalogue, texts, language="de")
    rtf = path.read_bytes()
    assert rtf.startswith(b"{\\rtf1") and b"VKQ-600-250" in rtf


def test_a_document_is_written_whole_or_not_at_all(tmp_path, catalogue):
    path = tmp_path / "table.pdf"
    with velkora.Document(path, language="ru") as doc:
        doc.use_font(doc.font(size=12, bold=True))
        doc.tabs([0, 600])
        doc.row("Расход", "100,0", align=("left", "decimal"))
        doc.diagram(catalogue, ["VDM-200-B"], 150, 40)
        doc.product_drawing(catalogue.product("VKQ-600-250"))
    assert doc.pages == pdf_pages(path)
    assert "Расход" in pdf_text(path)
    failed = tmp_path / "failed.pdf"
    with pytest.raises(RuntimeError), velkora.Document(failed) as doc:
        doc.text("never written")
        raise RuntimeError
    assert not failed.exists()


@pytest.mark.parametrize("make, error", [
    (lambda path: velkora.Document(path.with_suffix(".doc")), ValueError),
    (lambda path: velkora.Document(path, paper="B9"), KeyError),
    (lambda path: velkora.Document(path, language="xx"), ValueError),
])
def test_documents_that_cannot_be_made(tmp_path, make, error):
    with pytest.raises(error):
        make(tmp_path / "x.pdf")


def test_text_a_document_cannot_hold(tmp_path):
    with velkora.Document(tmp_path / "x.pdf", language="en") as doc:
        with pytest.raises(ValueError, match="'Ж'"):
            doc.text("Ж")


def test_a_dxf_drawing_reads_back(tmp_path, catalogue):
    drawing = velkora.DxfDrawing()
    drawing.add_layer("NOTES", color=3)
    drawing.line(0, 0, 100, 50, layer="NOTES")
    drawing.polyline([(0, 0), (10, 0), (10, 10)], closed=True)
    drawing.circle(50, 50, 10)
    drawing.arc(50, 50, 20, 0, 90)
    drawing.text(0, -10, 3.5, "Ø 250 mm")
    drawing.product_drawing(catalogue.product("VKQ-600-250"))
    path = tmp_path / "drawing.dxf"
    content = drawing.write(path)
    assert path.read_bytes() == content == drawing.write()
    doc = ezdxf.readfile(path)
    kinds = {e.dxftype() for e in doc.modelspace()}
    assert {"LINE", "POLYLINE", "CIRCLE", "ARC", "TEXT"} <= kinds
    texts = [e.dxf.text for e in doc.modelspace().query("TEXT")]
    assert "Ø 250 mm" in texts
    # The product in model millimetres, on layers: its inlet a circle of
    # radius 125, its code a text.
    assert [c.dxf.radius for c in doc.modelspace().query('CIRCLE[layer=="OUTLINE"]')] == [125]
    assert "VKQ-600-250" in [e.dxf.text for e in doc.modelspace().query('TEXT[layer=="TEXT"]')]
    with pytest.raises(velkora.OutputError, match="Layer not exist"):
        drawing.line(0, 0, 1, 1, layer="MISSING")
