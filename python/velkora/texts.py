"""Text tables: numbered texts in several languages, looked up as Python
text in any language of the table."""
from __future__ import annotations

from pathlib import Path

from . import _velkora
from .errors import TextError
from .languages import Language, language_id


class Texts:
    """An open text table. ``texts[number]`` is the text in the current
    language (KeyError when the table lacks it); ``texts.text(number, "de")``
    in another. A missing translation gives "" unless ``fallback`` takes it
    from the table's default language. Used as a context manager it is closed
    at the end; it is closed when collected too."""

    def __init__(self, path: str | Path, *, dictionary: str | Path | None = None,
                 language: Language | None = None):
        if dictionary is None:
            dictionary = _velkora.search_path("texts.ddq")
            if dictionary is None:
                raise TextError("no dictionary texts.ddq in the data folder")
        self._table = _velkora.TextTable(str(path), str(dictionary))
        if language is not None:
            self.language = language

    def close(self) -> None:
        """Closes the table; twice does nothing."""
        self._table.close()

    @property
    def closed(self) -> bool:
        """True once closed."""
        return self._table.closed

    def text(self, number: int, language: Language | None = None) -> str | None:
        """Text `number` in `language` (None: the current one), or None when the
        table has no such text."""
        return self._table.text(number, None if language is None else language_id(language))

    def __getitem__(self, number: int) -> str:
        text = self.text(number)
        if text is None:
            raise KeyError(number)
        return text

    @property
    def language(self) -> int:
        """The current language ID; set an ID or a short name ("de")."""
        return self._table.language

    @language.setter
    def language(self, language: Language) -> None:
        self._table.language = language_id(language)

    @property
    def languages(self) -> list[int]:
        """The language IDs the table offers on screen."""
        return self._table.languages(False)

    @property
    def printer_languages(self) -> list[int]:
        """The language IDs the table offers for printing."""
        return self._table.languages(True)

    def language_name(self, language: Language) -> str:
        """A language's name in itself (text 0 of the table)."""
        return self.text(0, language) or ""

    @property
    def fallback(self) -> bool:
        """True when a missing translation comes from the default language."""
        return bool(self._table.mode(_velkora.TEXT_MODE_FALLBACK))

    @fallback.setter
    def fallback(self, on: bool) -> None:
        self._table.set_mode(_velkora.TEXT_MODE_FALLBACK, int(on))

    def set_text(self, number: int, text: str | None, language: Language | None = None) -> None:
        """Changes a translation in the file and in memory; None deletes it."""
        lng = self.language if language is None else language_id(language)
        self._table.set_text(number, lng, text)

    def __enter__(self) -> Texts:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()
