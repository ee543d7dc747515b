// Data dictionary texts, read and written back.
#include "FuzzSupport.h"
#include "ServiceLib/Dictionary.h"

// Parses the input as a dictionary text and, only when that succeeds, names the element type of
// every seventh attribute number from 0 to 1995.
VELKORA_FUZZ_TARGET(Dictionary, data, size) {
    std::string error;
    const auto dictionary = velkora::qbase::Dictionary::parse(
        std::string(reinterpret_cast<const char*>(data), size), error);
    if (dictionary)
        for (int attribute = 0; attribute < 2000; attribute += 7)
            velkora::qbase::elementTypeName(dictionary->element(attribute));
    return 0;
}
