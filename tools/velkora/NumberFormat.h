#pragma once
// Numbers as the program prints them: fixed notation in the C locale,
// whatever the process locale.
#include <string>

namespace velkora::cli {

std::string fixed(double value, int decimals);

} // namespace velkora::cli
