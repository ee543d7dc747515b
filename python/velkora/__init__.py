"""Velkora for Python: projects, catalogues, language texts, flow data and
operating points, selection by duty, psychrometrics, diagrams, reports and
DXF drawings of HVAC design, over the Velkora library.

The library serves one thread at a time: every call takes one lock, and long
calls (writing reports, building catalogues and text tables, selections,
saving projects) release the GIL while they run. Handles the library owns
(projects, catalogues, text tables, documents) are released when their
objects are closed or collected; use them as context managers.
"""
from ._velkora import (
    FlowData,
    __version__,
    build_catalogue,
    build_catalogue_index,
    build_text_table,
    code_page_of_language,
    data_directory,
    dew_point,
    enthalpy,
    humidity_ratio,
    relative_humidity,
    saturation_temperature,
    search_path,
    short_date,
    temperature,
    text_table_source,
    weekday,
)
from .catalogues import Catalogue, Product
from .dates import date_of, day_number, to_julian
from .documents import Document
from .drawings import DxfDrawing
from .errors import (
    CatalogueError,
    Error,
    FlowError,
    NotFoundError,
    OutputError,
    ProjectError,
    SelectionError,
    TextError,
)
from .languages import LANGUAGES, language_id
from .projects import Attributes, Page, Part, Project
from .psychrometrics import air_state
from .report import write_selection_report
from .results import (
    BANDS_HZ,
    AirState,
    Candidate,
    Diagram,
    Miss,
    OperatingPoint,
    Picture,
    Selection,
)
from .texts import Texts

__all__ = [
    "AirState", "Attributes", "BANDS_HZ", "Candidate", "Catalogue", "CatalogueError",
    "Diagram", "Document", "DxfDrawing", "Error", "FlowData", "FlowError", "LANGUAGES", "Miss",
    "NotFoundError", "OperatingPoint", "OutputError", "Page", "Part", "Picture", "Product",
    "Project", "ProjectError", "Selection", "SelectionError", "TextError", "Texts",
    "__version__", "air_state", "build_catalogue", "build_catalogue_index", "build_text_table",
    "code_page_of_language", "data_directory", "date_of", "day_number", "dew_point",
    "enthalpy", "humidity_ratio", "language_id", "relative_humidity", "saturation_temperature",
    "search_path", "short_date", "temperature", "text_table_source", "to_julian", "weekday",
    "write_selection_report",
]
