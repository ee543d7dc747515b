#include "NumberFormat.h"

#include <charconv>
#include <cmath>

namespace velkora::cli {

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    // A rounded zero prints without its sign.
    const double scale = std::pow(10.0, decimals);
    if (std::round(std::fabs(value) * scale) == 0) value = 0;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("nan");
}

bool readNumber(const std::string& word, double& value) {
    const char* end = word.data() + word.size();
    const auto [at, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && at == end && std::isfinite(value);
}

} // namespace velkora::cli
