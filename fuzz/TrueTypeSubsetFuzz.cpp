// TrueType font programs subset for embedding; a subset must itself be a
// font that can be subset again.
#include "FuzzSupport.h"
#include "PPrint/TrueTypeSubset.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velkora::pprint;
    const std::vector<unsigned char> font(data, data + size);
    if (!canSubsetTrueType(font)) return 0;
    const std::vector<unsigned char> subset = subsetTrueType(font, {1, 2, 3, 36, 68, 500});
    if (subset.empty() || !canSubsetTrueType(subset)) std::abort();
    return 0;
}
