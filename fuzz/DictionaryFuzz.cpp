// Data dictionary texts, read and written back.
#include "FuzzSupport.h"
#include "ServiceLib/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto dictionary = velkora::qbase::Dictionary::parse(
        std::string(reinterpret_cast<const char*>(data), size), error);
    if (dictionary)
        for (int attribute = 0; attribute < 2000; attribute += 7)
            velkora::qbase::elementTypeName(dictionary->element(attribute));
    return 0;
}
