// Text-table sources (the form of data/texts.txs), read and written back.
#include "FuzzSupport.h"
#include "PText/TextSource.h"

#include <sstream>

VELKORA_FUZZ_TARGET(TextSource, data, size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    velkora::text::TextSource source;
    std::string error;
    if (velkora::text::parseTextSource(in, "fuzz", source, error)) {
        std::ostringstream out;
        velkora::text::writeTextSource(out, source);
    }
    return 0;
}
