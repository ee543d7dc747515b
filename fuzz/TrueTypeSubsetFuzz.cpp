// TrueType font programs subset for embedding; a subset must itself be a
// font that can be subset again.
#include "FuzzSupport.h"
#include "PPrint/TrueTypeSubset.h"

#include <cstdlib>

VELKORA_FUZZ_TARGET(TrueTypeSubset, data, size) {
    using namespace velkora::pprint;
    const std::vector<unsigned char> font(data, data + size);
    if (!canSubsetTrueType(font, 0)) return 0;
    TrueTypeSubsetRequest request;
    request.glyphs = {0, 1, 2, 3, 36, 68, 500};
    request.characters = {{U'A', 4}, {U'a', 5}};
    const std::vector<unsigned char> subset = subsetTrueType(font, request);
    if (!subset.empty() && !canSubsetTrueType(subset, 0)) std::abort();
    return 0;
}
