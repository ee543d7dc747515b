"""Day numbers (day 0 is 15 October 1582, Gregorian) in the Julian and
Gregorian calendars."""
from __future__ import annotations

import datetime

from . import _velkora


def day_number(date: datetime.date, calendar: str = "gregorian") -> int:
    """The day number of `date` read in `calendar` ("gregorian" or "julian")."""
    return _velkora.day_number(date.year, date.month, date.day, calendar)


def date_of(day_number: int, calendar: str = "gregorian") -> datetime.date:
    """The date of a day number in `calendar`."""
    return datetime.date(*_velkora.date_of_day_number(day_number, calendar))


def to_julian(date: datetime.date) -> datetime.date:
    """The Julian calendar's date of a Gregorian date."""
    return date_of(day_number(date), "julian")
