#include "Gdi/GdiTypes.h"

#include <cstdlib>

namespace velkora::gdi {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = std::llabs(product);
    const int64_t divisor = std::llabs(static_cast<int64_t>(c));
    // Half away from zero: floor(|a·b| / |c| + 1/2).
    const int64_t rounded = (2 * magnitude + divisor) / (2 * divisor);
    const int64_t result = negative ? -rounded : rounded;
    if (result > INT32_MAX || result < -INT32_MAX) return -1;
    return static_cast<int32_t>(result);
}

} // namespace velkora::gdi
