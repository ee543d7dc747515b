"""The example script prints what its expected output shows and writes its
report."""
import subprocess
import sys

from conftest import ROOT


def test_the_example_selects_and_reports(tmp_path):
    example = ROOT / "examples/python"
    run = subprocess.run([sys.executable, example / "select_rooms.py", tmp_path / "out"],
                         check=True, capture_output=True, text=True)
    assert run.stdout == (example / "expected-output.txt").read_text()
    info = subprocess.run(["pdfinfo", tmp_path / "out/selection-report.pdf"], check=True,
                          capture_output=True, text=True).stdout.split()
    pages = run.stdout.splitlines()[-1].split(", ")[1].split()[0]
    assert info[info.index("Pages:") + 1] == pages
