"""Projects: pages (rooms) and parts (devices) with their attributes as
mappings and their attachments as bytes."""
from __future__ import annotations

from collections.abc import Iterator, MutableMapping
from pathlib import Path
from typing import Any

from . import _velkora
from .languages import Language, language_id

#: A page handle is a multiple of this; its parts follow it.
PAGE_STEP = 1_000_000


class Attributes(MutableMapping[int, Any]):
    """The attributes of a record by number. The number gives the type (modulo
    1000): 0-49, 100-199, 200-249 integers, 300-449 floats, 500-599 text,
    others bytes. One element reads as a number, several as a list; an
    empty text or list removes the attribute."""

    def __init__(self, db: _velkora.ProjectDatabase, record: int):
        self._db = db
        self._record = record

    def __getitem__(self, attribute: int) -> Any:
        return self._db.attribute(self._record, attribute)

    def __setitem__(self, attribute: int, value: Any) -> None:
        self._db.set_attribute(self._record, attribute, value)

    def __delitem__(self, attribute: int) -> None:
        self._db.delete_attribute(self._record, attribute)

    def __iter__(self) -> Iterator[int]:
        return iter(self._db.attribute_ids(self._record))

    def __len__(self) -> int:
        return len(self._db.attribute_ids(self._record))

    def __repr__(self) -> str:
        return f"Attributes({dict(self)!r})"


class Record:
    """A record of a project: its handle, class, attributes and attachment."""

    def __init__(self, project: Project, handle: int):
        self.project = project
        self.handle = handle

    @property
    def attributes(self) -> Attributes:
        """The record's attributes as a mutable mapping."""
        return Attributes(self.project._db, self.handle)

    @property
    def class_id(self) -> str:
        """The record's class (3 characters)."""
        return self.project._db.record_class(self.handle)

    @class_id.setter
    def class_id(self, cls: str) -> None:
        self.project._db.set_record_class(self.handle, cls)

    @property
    def attachment(self) -> bytes | None:
        """The record's attachment, or None; set bytes to store, None to remove."""
        return self.project._db.attachment(self.handle)

    @attachment.setter
    def attachment(self, data: bytes | None) -> None:
        self.project._db.set_attachment(self.handle, data)

    def __eq__(self, other: object) -> bool:
        return (isinstance(other, Record) and other.project is self.project
                and other.handle == self.handle)

    def __hash__(self) -> int:
        return hash((id(self.project), self.handle))

    def __repr__(self) -> str:
        return f"{type(self).__name__}({self.handle})"


class Part(Record):
    """A part of a page: a device, an accessory, a case."""

    @property
    def page(self) -> Page:
        """The page the part is on."""
        return Page(self.project, self.handle // PAGE_STEP * PAGE_STEP)

    def delete(self, with_accessories: bool = False) -> None:
        """Deletes the part (and its accessories on every level)."""
        self.project._db.delete_part(self.handle, with_accessories)


class Page(Record):
    """A page of a project: a room with its parts."""

    @property
    def parts(self) -> list[Part]:
        """The page's parts in handle order."""
        return [Part(self.project, h) for h in self.project._db.parts(self.handle)]

    def add_part(self, cls: str, handle: int = 0) -> Part:
        """Creates a part of class `cls` (3 characters), by default after the last."""
        return Part(self.project, self.project._db.create_part(cls, self.handle, handle))

    def delete(self) -> None:
        """Deletes the page with its parts."""
        self.project._db.delete_page(self.handle)


class Project:
    """A project database: the project record, its pages and their parts.

    ``Project()`` makes an empty one; ``Project.open(path)`` reads a file.
    Used as a context manager it is closed (without saving) at the end, and
    it is released when collected; call ``save()`` to keep changes. Texts are
    stored in the code page of `language`. Calls into the library are
    serialised by one lock: the library serves one thread at a time.
    """

    def __init__(self, *, dictionary: str = "project.ddq", language: Language = "en"):
        self._db = _velkora.ProjectDatabase(dictionary, language_id(language))

    @classmethod
    def open(cls, path: str | Path, *, read_only: bool = False,
             dictionary: str = "project.ddq", language: Language = "en") -> Project:
        """Opens a project file; read-write opens mark it in use until closed."""
        project = cls(dictionary=dictionary, language=language)
        try:
            project._db.open(str(path), read_only)
        except BaseException:
            project.close()
            raise
        return project

    def save(self, path: str | Path | None = None) -> None:
        """Writes the project to its file, or to `path`, which becomes its file.
        The file is written whole: a failed save leaves the old one."""
        self._db.save(None if path is None else str(path))

    def close(self, save: bool = False) -> None:
        """Saves first when asked, then releases the project; twice does nothing."""
        self._db.close(save)

    @property
    def closed(self) -> bool:
        """True once closed."""
        return self._db.closed

    @property
    def path(self) -> Path | None:
        """The project's file, or None."""
        path = self._db.path
        return None if path is None else Path(path)

    @property
    def read_only(self) -> bool:
        """True when the file was opened read-only."""
        return self._db.read_only

    @property
    def attributes(self) -> Attributes:
        """The attributes of the project record."""
        return Attributes(self._db, 0)

    @property
    def pages(self) -> list[Page]:
        """The pages in handle order."""
        return [Page(self, h) for h in self._db.pages()]

    def add_page(self, handle: int = 0, make_current: bool = False) -> Page:
        """Creates a page, by default after the last."""
        return Page(self, self._db.create_page(handle, make_current))

    @property
    def current_page(self) -> Page | None:
        """The current page, or None; set a page or None."""
        handle = self._db.current_page
        return None if handle is None else Page(self, handle)

    @current_page.setter
    def current_page(self, page: Page | None) -> None:
        self._db.current_page = None if page is None else page.handle

    def __enter__(self) -> Project:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __repr__(self) -> str:
        state = "closed" if self.closed else (self.path or "unsaved")
        return f"Project({state})"
