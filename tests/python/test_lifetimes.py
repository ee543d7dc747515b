"""Handles are released when their objects close or go: no growth of the
process's resident memory over 10,000 create/close cycles of projects,
documents, catalogues and text tables; and calls from several threads at once give what one thread
gives."""
from concurrent.futures import ThreadPoolExecutor
import gc
import os

import pytest

import velkora

CYCLES = 10_000
PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")


def resident_bytes() -> int:
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * PAGE_SIZE


def project_cycle(built, tmp_path):
    with velkora.Project() as project:
        part = project.add_page().add_part("ASD")
        part.attributes[501] = "VKQ-600-250"
        part.attachment = bytes(4096)


def collected_project(built, tmp_path):
    velkora.Project().add_page()  # released by the collector, never closed


def catalogue_cycle(built, tmp_path):
    with velkora.Catalogue(built / "air_devices.tdb") as catalogue:
        catalogue.operating_point("VKQ-600-250", 100)


def texts_cycle(built, tmp_path):
    with velkora.Texts(built / "texts.vkr") as texts:
        texts.text(201, "ja")


def document_cycle(built, tmp_path):
    with pytest.raises(RuntimeError), velkora.Document(tmp_path / "never.pdf") as doc:
        doc.text("discarded")
        raise RuntimeError


@pytest.mark.parametrize("cycle, cycles", [
    (project_cycle, CYCLES), (collected_project, CYCLES), (document_cycle, CYCLES),
    (catalogue_cycle, CYCLES), (texts_cycle, CYCLES)])
def test_cycles_leave_no_memory_behind(built, tmp_path, cycle, cycles):
    for _ in range(cycles // 10):  # caches and allocator pools settle first
        cycle(built, tmp_path)
    gc.collect()
    before = resident_bytes()
    for _ in range(cycles):
        cycle(built, tmp_path)
    gc.collect()
    # A leak of a copied attribute or a record handle a cycle would show.
    assert resident_bytes() - before < 1_000_000


def test_threads_share_the_library(built, catalogue, tmp_path):
    flows = [40 + i for i in range(160)]
    alone = [catalogue.operating_point("VDM-200-B", q, 40) for q in flows]

    def points(_):
        with velkora.Catalogue(built / "air_devices.tdb") as own:
            return [own.operating_point("VDM-200-B", q, 40) for q in flows]

    def report(n):
        with velkora.Document(tmp_path / f"r{n}.pdf") as doc:
            doc.diagram(catalogue, ["VDM-200-B"], 150, 40)
        return doc.pages

    with ThreadPoolExecutor(4) as pool:
        results = [pool.submit(points, n) for n in range(4)]
        reports = [pool.submit(report, n) for n in range(4)]
        assert all(r.result() == alone for r in results)
        assert all(r.result() == 1 for r in reports)
