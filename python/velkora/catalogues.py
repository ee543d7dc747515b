"""Catalogues: products found by code (through product-code patterns and the
attribute index), their typed attributes, flow data, operating points,
selection by duty, diagrams and drawings."""
from __future__ import annotations

from collections.abc import Iterator, Mapping, Sequence
from pathlib import Path
from typing import Any

from . import _velkora
from .errors import NotFoundError
from .results import Diagram, OperatingPoint, Picture, Selection

#: The sample catalogue's text attribute with a product's description.
DESCRIPTION_ATTRIBUTE = 501

#: Units of a diagram's flow axis.
FLOW_UNITS = {"l/s": 0, "l/h": 1, "m3/s": 2, "m3/h": 3, "cfm": 4}


class Product(Mapping[int, Any]):
    """A product of a catalogue and its attributes by number (typed as in a
    project: integers, floats, text, bytes). A code that only patterns match
    (``VKS-160-S`` of ``VKS-*-S``) reads each attribute from the record the
    index gives for it."""

    def __init__(self, catalogue: Catalogue, class_id: str, code: str,
                 records: Sequence[tuple[str, str]]):
        self.catalogue = catalogue
        self.class_id = class_id
        self.code = code
        self._records = tuple(records)

    @property
    def is_pattern(self) -> bool:
        """True when the code is a pattern with wild cards (a record's key)."""
        wild = self.catalogue.wild_cards
        return any(c in wild for c in self.code)

    def __getitem__(self, attribute: int) -> Any:
        return self.catalogue._db.attribute(self.class_id, self.code, attribute)

    def __iter__(self) -> Iterator[int]:
        ids: set[int] = set()
        for cls, key in self._records:
            ids.update(self.catalogue._db.attribute_ids(cls, key))
        return iter(sorted(ids))

    def __len__(self) -> int:
        return sum(1 for _ in self)

    def source_text(self, attribute: int) -> str:
        """An attribute as the catalogue source writes it (flow data in their
        readable "@name" forms)."""
        return self.catalogue._db.attribute_text(self.class_id, self.code, attribute)

    @property
    def description(self) -> str:
        """The product's description (attribute 501), or ""."""
        return self.get(DESCRIPTION_ATTRIBUTE, "")

    def flow_data(self) -> _velkora.FlowData:
        """The product's flow data, a copy independent of the catalogue."""
        return _velkora.FlowData(self.catalogue._db, self.code, self.class_id)

    def operating_point(self, flow: float, dp: float = 0.0,
                        throw_key: str | None = None) -> OperatingPoint:
        """The operating point at `flow` (l/s, or m/s for devices rated by
        velocity); `dp` the pressure a damper or controller takes up."""
        return self.flow_data().operating_point(flow, dp, throw_key)

    def diagram(self, flow: float = 0.0, dp: float = 0.0, **options: Any) -> Diagram:
        """The product's diagram at `flow` (see Catalogue.diagram)."""
        return self.catalogue.diagram([self.code], flow=flow, dp=dp, **options)

    def drawing(self, description: str | None = None, width: int = 1680,
                height: int = 1188, dpi: int = 102) -> Picture:
        """The dimensioned three-view drawing on an A3 sheet; NotFoundError for a
        product without one. The title block names `description` (by default
        the product's own)."""
        svg, png = _velkora.draw_product_drawing(
            self.catalogue._db, self.class_id, self.code,
            self.description if description is None else description, width, height, dpi)
        return Picture(svg, png)

    def __repr__(self) -> str:
        return f"Product({self.class_id} {self.code})"


class Catalogue:
    """A product catalogue (technical database), opened with the dictionary
    it carries unless one is given, its product-code patterns resolved
    through its attribute index (the .ndx file beside it). Texts are read in
    `code_page`. Used as a context manager it is closed at the end; it is
    closed when collected too. Calls into the library are serialised by one
    lock: the library serves one thread at a time."""

    def __init__(self, path: str | Path, *, dictionary: str | None = None,
                 use_index: bool = True, load_to_memory: bool = False, code_page: int = 1252):
        self._db = _velkora.CatalogueDatabase(str(path), dictionary, use_index,
                                              load_to_memory, code_page)

    def close(self) -> None:
        """Closes the catalogue; twice does nothing."""
        self._db.close()

    @property
    def closed(self) -> bool:
        """True once closed."""
        return self._db.closed

    @property
    def path(self) -> Path:
        """The catalogue's file."""
        return Path(self._db.path)

    def product(self, code: str, cls: str | None = None) -> Product:
        """The product `code` (of class `cls`, or any): a record with that key,
        or records whose key patterns match it. NotFoundError when none does."""
        exact = self._db.record(cls, code)
        records = [exact] if exact else self._db.records(cls, code)
        if not records:
            raise NotFoundError(f"no product {code} in {self.path}")
        return Product(self, records[0][0], code, records)

    def products(self, cls: str | None = None) -> list[Product]:
        """Every record (of class `cls`), in key order; keys may be patterns."""
        return [Product(self, c, key, [(c, key)]) for c, key in self._db.records(cls, None)]

    def find(self, pattern: str, cls: str | None = None) -> list[Product]:
        """The products whose code matches `pattern` ("VEX-1*": VEX-100, VEX-125, ...)."""
        return [p for p in self.products(cls) if self._db.match(p.code, pattern)]

    def matches(self, code: str, pattern: str) -> bool:
        """True when `code` matches `pattern` (wild cards, field separators)."""
        return self._db.match(code, pattern)

    @property
    def wild_cards(self) -> str:
        """The wild-card characters of patterns."""
        return self._db.wild_cards

    @wild_cards.setter
    def wild_cards(self, characters: str) -> None:
        self._db.wild_cards = characters

    @property
    def field_separators(self) -> str:
        """The characters between the fields of a product code."""
        return self._db.field_separators

    @field_separators.setter
    def field_separators(self, characters: str) -> None:
        self._db.field_separators = characters

    @property
    def index_update_needed(self) -> bool:
        """True when the attribute index is older than the catalogue."""
        return self._db.index_update_needed

    def rebuild_index(self, excluded: Sequence[int] = ()) -> None:
        """Builds the attribute index anew, leaving out `excluded` attributes."""
        self._db.rebuild_index(list(excluded))

    def flow_data(self, code: str, cls: str | None = None) -> _velkora.FlowData:
        """The flow data of product `code`."""
        return _velkora.FlowData(self._db, code, cls)

    def operating_point(self, code: str, flow: float, dp: float = 0.0, *,
                        cls: str | None = None, throw_key: str | None = None) -> OperatingPoint:
        """The operating point of product `code` at `flow` (see Product)."""
        return self.flow_data(code, cls).operating_point(flow, dp, throw_key)

    def select(self, flow: float = 0.0, **duty: Any) -> Selection:
        """The devices that meet a duty, best first. Keywords: ``flow`` (l/s) or
        ``velocity`` (m/s), ``pressure`` (Pa to take up), ``kind`` ("any",
        "supply", "exhaust", "damper"), ``patterns``, ``codes``,
        ``max_pressure_drop``, ``max_lwa``, ``max_lpa``, ``max_nr``,
        ``max_nc``, ``min_throw``, ``max_throw``, ``wall_distance``,
        ``device_spacing``, ``ceiling_height`` (m) and ``order``
        ("quietest", "pressure-drop", "size"). Releases the GIL."""
        return _velkora.select(self._db, flow=flow, **duty)

    def diagram(self, codes: Sequence[str], flow: float = 0.0, dp: float = 0.0, *,
                kind: str = "pressure-sound", flow_unit: str = "l/s",
                decimal_separator: str = ".", width: int = 900, height: int = 600,
                dpi: int = 96) -> Diagram:
        """The pressure-drop and sound diagram (kind "throw": the throw diagram)
        of devices with their operating point at `flow`, as SVG and PNG."""
        svg, png, header, drop, throw = _velkora.draw_diagram(
            self._db, list(codes), kind, flow, dp, FLOW_UNITS[flow_unit], decimal_separator,
            width, height, dpi)
        return Diagram(svg, png, header, drop, throw)

    def __enter__(self) -> Catalogue:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __repr__(self) -> str:
        return f"Catalogue({self.path}{', closed' if self.closed else ''})"
