"""Fixtures of the Python package's tests: the sample data, a catalogue and a
text table built from their sources once a session, and the command-line
program whose figures the package must give too."""
import os
import subprocess
from pathlib import Path

import pytest

import velkora

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def data() -> Path:
    return Path(velkora.data_directory())


@pytest.fixture(scope="session")
def built(tmp_path_factory, data) -> Path:
    folder = tmp_path_factory.mktemp("built")
    velkora.build_catalogue(data / "catalogues/air_devices.tcs", folder / "air_devices.tdb")
    velkora.build_text_table(data / "texts.txs", folder / "texts.vkr")
    return folder


@pytest.fixture
def catalogue(built):
    with velkora.Catalogue(built / "air_devices.tdb") as catalogue:
        yield catalogue


@pytest.fixture
def texts(built):
    with velkora.Texts(built / "texts.vkr") as texts:
        yield texts


@pytest.fixture(scope="session")
def cli():
    """Runs the command-line program; its standard output."""
    program = os.environ.get("VELKORA_CLI") or str(ROOT / "build/release/velkora")

    def run(*args: str) -> str:
        return subprocess.run([program, *map(str, args)], check=True, capture_output=True,
                              text=True).stdout

    return run
