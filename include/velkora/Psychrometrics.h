#ifndef VELKORA_PSYCHROMETRICS_H
#define VELKORA_PSYCHROMETRICS_H
/// @file
/// States of moist air at a total pressure of 1000 hPa: temperature t (degC),
/// relative humidity fii (%), humidity ratio x (kg water per kg dry air) and
/// enthalpy h (kJ per kg dry air).
#include "velkora/Export.h"

/// Humidity ratio at temperature t and relative humidity fii.
VELKORA_API double ix_tfii_x(double t, double fii);
/// Relative humidity at temperature t and humidity ratio x.
VELKORA_API double ix_tx_fii(double t, double x);
/// Enthalpy at temperature t and humidity ratio x.
VELKORA_API double ix_tx_h(double t, double x);
/// Temperature at enthalpy h and humidity ratio x.
VELKORA_API double ix_hx_t(double h, double x);
/// Dew point of humidity ratio x: the temperature at which x saturates the
/// air; IX_NO_TEMPERATURE outside -30 ... 99.5 degC or for a ratio that is
/// not a number.
VELKORA_API double ix_xfii100_t(double x);
/// Temperature of saturated air of enthalpy h (-30 ... 95 kJ/kg);
/// IX_NO_TEMPERATURE from 95 kJ/kg up.
VELKORA_API double ix_hfii100_t(double h);

/// The temperature the saturation functions give when they have no answer.
constexpr double IX_NO_TEMPERATURE = -100.0;

#endif // VELKORA_PSYCHROMETRICS_H
