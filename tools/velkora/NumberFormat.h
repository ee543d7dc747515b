#pragma once
// Numbers as the program prints and reads them: fixed notation in the C
// locale, whatever the process locale.
#include <string>

namespace velkora::cli {

std::string fixed(double value, int decimals);

// A number written whole in the C locale ("20", "20.5", "2e1"), finite:
// false for anything else.
bool readNumber(const std::string& word, double& value);

} // namespace velkora::cli
