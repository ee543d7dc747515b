"""The selection report: for each room of a project its devices with their
operating points and diagrams, then a drawing of each product, in a
language of the text table, as PDF or RTF."""
from __future__ import annotations

import datetime
from pathlib import Path

from . import _velkora
from .catalogues import Catalogue, Product
from .documents import Document
from .languages import Language, language_id
from .projects import Project
from .texts import Texts

# Attributes of the sample project dictionary (project.ddq).
ROOM_NAME = 501  # a page's room name; the project's name on the project record
PRODUCT_CODE = 501  # a part's product code
PRODUCT_CLASS = 502  # a part's catalogue class
FLOW = 401  # l/s
PRESSURE = 402  # Pa a damper or controller takes up
#: The catalogue attribute with a product's casing: products with one have a drawing.
CASING = 110

# Texts of the sample text table.
_TITLE, _PROJECT, _DATE, _ROOM = 201, 202, 205, 206
_CODE, _FLOW, _DROP, _THROW, _DRAWING = 209, 212, 213, 216, 232
_DECIMAL_SEPARATOR = 231
_UNIT_FLOW, _UNIT_PRESSURE, _UNIT_LEVEL_A, _UNIT_LENGTH = 301, 303, 304, 308

_TABS = (0, 450, 800, 1100, 1350, 1600)
_ALIGN = ("left", "right", "right", "right", "right", "right")


def write_selection_report(path: str | Path, project: Project, catalogue: Catalogue,
                           texts: Texts, *, language: Language = "en",
                           format: str | None = None) -> int:
    """Writes the selection report of `project` with the products of
    `catalogue`, headed in `language` from `texts`; returns its page count.
    NotFoundError for a device whose product the catalogue lacks, FlowError
    for one without flow data. Writing releases the GIL."""
    lng = language_id(language)

    def text(number: int) -> str:
        return texts.text(number, lng) or ""

    separator = text(_DECIMAL_SEPARATOR) or "."

    def number(value: float | None, decimals: int = 1) -> str:
        return "-" if value is None else f"{value:.{decimals}f}".replace(".", separator)

    products: dict[str, Product] = {}
    with Document(path, format=format, language=lng) as doc:
        title, heading = doc.font(size=18, bold=True), doc.font(size=12, bold=True)
        body, bold = doc.font(size=9), doc.font(size=9, bold=True)
        doc.use_font(title)
        doc.text(text(_TITLE))
        doc.new_line(2)
        doc.use_font(body)
        doc.text(f"{text(_PROJECT)}: {project.attributes.get(ROOM_NAME, '')}")
        doc.new_line()
        today = datetime.date.today()
        doc.text(f"{text(_DATE)}: {_velkora.short_date(today.year, today.month, today.day)}")
        doc.new_line(2)
        for page in project.pages:
            doc.tabs([0])
            doc.use_font(heading)
            doc.text(f"{text(_ROOM)}: {page.attributes.get(ROOM_NAME, '')}")
            doc.new_line(2)
            doc.tabs(_TABS)
            doc.use_font(bold)
            doc.row(text(_CODE), f"{text(_FLOW)} {text(_UNIT_FLOW)}",
                    f"{text(_DROP)} {text(_UNIT_PRESSURE)}", f"LwA {text(_UNIT_LEVEL_A)}",
                    f"LpA {text(_UNIT_LEVEL_A)}", f"{text(_THROW)} {text(_UNIT_LENGTH)}",
                    align=_ALIGN)
            doc.use_font(body)
            for part in page.parts:
                attributes = part.attributes
                product = catalogue.product(attributes[PRODUCT_CODE], attributes.get(PRODUCT_CLASS))
                flow, dp = attributes.get(FLOW, 0.0), attributes.get(PRESSURE, 0.0)
                point = product.operating_point(flow, dp)
                doc.tabs(_TABS)
                doc.row(product.code, number(point.flow), number(point.pressure_drop),
                        number(point.lwa), number(point.lpa), number(point.throw, 2), align=_ALIGN)
                doc.tabs([0])
                doc.diagram(catalogue, [product.code], flow, dp)
                products.setdefault(product.code, product)
            doc.new_line()
        for product in products.values():
            if CASING not in product:
                continue
            doc.new_page()
            doc.tabs([0])
            doc.use_font(heading)
            doc.text(f"{text(_DRAWING)}: {product.code}")
            doc.new_line(2)
            doc.product_drawing(product)
    return doc.pages or 0
