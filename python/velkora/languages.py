"""Languages of the text tables: IDs and their short names."""
from __future__ import annotations

#: Language IDs of the sample text table by short name.
LANGUAGES = {"en": 1512, "de": 1511, "pl": 1518, "ru": 1528, "el": 1542, "ja": 1537}

Language = int | str


def language_id(language: Language) -> int:
    """The ID of a language given by ID or short name ("de")."""
    if isinstance(language, int):
        return language
    try:
        return LANGUAGES[language]
    except KeyError:
        raise ValueError(f"unknown language {language!r}; known: {', '.join(LANGUAGES)}") from None
