"""Day numbers against Python's own calendar, and the Julian calendar."""
import datetime

import pytest

import velkora
from velkora import _velkora

DAY_ZERO = datetime.date(1582, 10, 15)


@pytest.mark.parametrize("date", [DAY_ZERO, datetime.date(1900, 2, 28),
                                  datetime.date(2000, 2, 29), datetime.date(2024, 12, 31)])
def test_day_numbers_count_from_the_gregorian_reform(date):
    number = velkora.day_number(date)
    assert number == date.toordinal() - DAY_ZERO.toordinal()
    assert velkora.date_of(number) == date
    assert velkora.weekday(number) == date.isoweekday() % 7


def test_the_julian_calendar():
    assert velkora.day_number(datetime.date(1582, 10, 5), "julian") == 0
    assert velkora.to_julian(datetime.date(2024, 2, 29)) == datetime.date(2024, 2, 16)
    # 29 February 1900 is a Julian leap day, not a Gregorian one.
    assert _velkora.day_number(1900, 2, 29, "julian") == velkora.day_number(
        datetime.date(1900, 3, 13))


def test_dates_that_do_not_exist():
    with pytest.raises(ValueError, match="does not exist"):
        _velkora.day_number(2023, 2, 29)
    with pytest.raises(ValueError, match="calendar"):
        velkora.day_number(DAY_ZERO, "lunar")
