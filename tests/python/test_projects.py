"""Projects: a round trip of pages, parts, typed attributes and attachments
through a file, and refusals with the library's reasons."""
import pytest

import velkora

# One value of every attribute type the sample dictionary has.
VALUES = {
    10: -5,  # int8
    120: [1, -2, 30000],  # int16
    210: 123456789,  # int32
    310: 0.5,  # float
    401: 100.25,  # double
    420: [1.5, 2.5],
    501: "Office 1.01",
    7702: bytes([1, 0, 2, 0, 255, 255, 0, 0]),  # the airside block
}


def fill(project):
    project.attributes[501] = "Project"
    for room in range(2):
        page = project.add_page()
        page.attributes[501] = f"Room {room}"
        for cls in ("ASD", "AEX"):
            part = page.add_part(cls)
            part.attributes.update(VALUES)
            part.attachment = bytes(range(256)) * (room + 1)


def contents(project):
    return [(dict(page.attributes),
             [(part.class_id, dict(part.attributes), part.attachment) for part in page.parts])
            for page in project.pages]


def test_a_project_survives_its_file(tmp_path):
    path = tmp_path / "project.vpr"
    with velkora.Project() as project:
        fill(project)
        written = contents(project)
        project.save(path)
        assert project.path == path
    with velkora.Project.open(path, read_only=True) as project:
        assert project.read_only
        assert project.attributes[501] == "Project"
        assert contents(project) == written
    assert written[1][1][0] == ("ASD", VALUES, bytes(range(256)) * 2)


def test_records_change_and_go():
    with velkora.Project() as project:
        page = project.add_page(make_current=True)
        assert project.current_page == page
        part = page.add_part("ASD")
        part.class_id = "AEX"
        part.attributes[501] = "VEV-125"
        del part.attributes[501]
        assert 501 not in part.attributes and len(part.attributes) == 0
        with pytest.raises(KeyError):
            part.attributes[501]
        part.attachment = b"x"
        part.attachment = None
        assert (part.class_id, part.attachment, part.page) == ("AEX", None, page)
        part.delete()
        assert page.parts == []
        page.delete()
        assert project.pages == [] and project.current_page is None


@pytest.mark.parametrize("attribute, value, error", [
    (10, 128, ValueError),  # beyond 8 bits
    (120, "12", TypeError),
    (210, 1.5, TypeError),
    (401, "fast", TypeError),
    (501, 12, TypeError),
    (501, "łazienka", ValueError),  # not in code page 1252
    (7702, b"\x01\x02\x03", ValueError),  # not a whole 8-byte block
])
def test_values_the_type_cannot_hold_are_refused(attribute, value, error):
    with velkora.Project() as project:
        part = project.add_page().add_part("ASD")
        with pytest.raises(error):
            part.attributes[attribute] = value
        assert attribute not in part.attributes


def test_failures_carry_the_library_code_and_message(tmp_path):
    with pytest.raises(velkora.ProjectError) as failure:
        velkora.Project.open(tmp_path / "missing.vpr")
    assert failure.value.code == -1001
    assert failure.value.source == "PProj/File"
    assert "File not found" in failure.value.reason
    assert str(tmp_path / "missing.vpr") in str(failure.value)
    with velkora.Project() as project:
        with pytest.raises(velkora.ProjectError, match="no part class"):
            project.add_page().add_part("PPR")


def test_a_closed_project_refuses_calls_and_closes_once(tmp_path):
    project = velkora.Project()
    page = project.add_page()
    project.close()
    project.close()
    assert project.closed
    with pytest.raises(velkora.ProjectError, match="closed"):
        page.attributes[501] = "late"
