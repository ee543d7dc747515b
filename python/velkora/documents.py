"""Reports as PDF or RTF: fonts, tabbed lines, pages, and device diagrams and
product drawings drawn as vectors with real text."""
from __future__ import annotations

from collections.abc import Sequence
from pathlib import Path

from . import _velkora
from .catalogues import Catalogue, Product
from .languages import Language, language_id

#: Paper sizes the writer knows by name.
PAPERS = {"A3": 3, "A4": 4, "A5": 5, "letter": 43, "legal": 44}


class Document:
    """A PDF or RTF document (the format from `format`, else the file's
    extension), built in memory and written whole. Positions and sizes are
    tenths of a millimetre; texts are Python text, written in the code page of
    `language`. As a context manager it is written at the end, or discarded
    when the block raises. Writing releases the GIL; calls into the library
    are serialised by one lock."""

    def __init__(self, path: str | Path, *, format: str | None = None, language: Language = "en",
                 paper: str = "A4", landscape: bool = False,
                 margins: tuple[int, int, int, int] = (200, 200, 150, 150)):
        self.path = Path(path)
        self.pages: int | None = None
        fmt = (format or self.path.suffix.lstrip(".")).lower()
        code_page = _velkora.code_page_of_language(language_id(language))
        self._writer = _velkora.DocumentWriter(str(self.path), fmt, code_page)
        self._writer.set_paper(PAPERS[paper], landscape)
        self._writer.set_margins(*margins)
        #: The font texts are printed in until another is used: Arial, 10 points.
        self.default_font = self.font()
        self.use_font(self.default_font)

    def font(self, name: str = "Arial", size: int = 10, *, bold: bool = False,
             italic: bool = False) -> int:
        """Creates a font (size in points) and returns its number."""
        return self._writer.font(name, size, bold, italic)

    def use_font(self, font: int) -> None:
        """Prints what follows in font number `font`."""
        self._writer.set_font(font)

    def tabs(self, positions: Sequence[int]) -> None:
        """The tab positions of the lines that follow."""
        self._writer.set_tabs(list(positions))

    def text(self, text: str, tab: int = 0, align: str = "left") -> None:
        """Prints `text` at a tab of the current line, aligned "left", "right",
        "center" or "decimal" (the decimal separator at the tab)."""
        self._writer.text(text, tab, align)

    def row(self, *cells: str, align: Sequence[str] = ()) -> None:
        """Prints one cell at each tab and goes to the next line."""
        for tab, cell in enumerate(cells):
            self.text(cell, tab, align[tab] if tab < len(align) else "left")
        self.new_line()

    def new_line(self, lines: int = 1) -> None:
        """Goes down `lines` lines."""
        self._writer.new_line(lines)

    def new_page(self) -> None:
        """Starts a new page."""
        self._writer.new_page()

    @property
    def page_number(self) -> int:
        """The page being filled."""
        return self._writer.page_number

    @property
    def lines_left(self) -> int:
        """Lines left on the page in the current font."""
        return self._writer.lines_left

    @property
    def printable_width(self) -> int:
        """The width between the margins."""
        return self._writer.printable_width

    def diagram(self, catalogue: Catalogue, codes: Sequence[str], flow: float = 0.0,
                dp: float = 0.0, *, kind: str = "pressure-sound", width: int = 840,
                height: int = 560) -> None:
        """Draws the diagram of devices with their operating point into an area
        of `width` x `height` on the current line."""
        self._writer.diagram(catalogue._db, list(codes), kind, flow, dp, width, height)

    def product_drawing(self, product: Product, description: str | None = None) -> None:
        """Draws a product's dimensioned A3 drawing across the printable width."""
        self._writer.product_drawing(
            product.catalogue._db, product.class_id, product.code,
            product.description if description is None else description)

    def write(self) -> int:
        """Lays the document out and writes it; returns the page count."""
        self.pages = self._writer.write()
        return self.pages

    def close(self) -> None:
        """Discards the document unless it was written."""
        self._writer.close()

    def __enter__(self) -> Document:
        return self

    def __exit__(self, exc_type: object, *exc: object) -> None:
        if exc_type is None and not self._writer.closed:
            self.write()
        else:
            self.close()
