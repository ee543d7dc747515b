// Attribute index files ("ndx"): decoded, then searched for product codes.
#include "FuzzSupport.h"
#include "PTech/IndexFile.h"
#include "PTech/IndexSearch.h"

VELKORA_FUZZ_TARGET(IndexFile, data, size) {
    using namespace velkora::tech;
    AttributeIndex index;
    std::string problem;
    // An input that decodeIndex refuses ends the run here; the reason it writes into `problem` is
    // not used.
    if (!decodeIndex(std::vector<uint8_t>(data, data + size), index, problem)) return 0;
    IndexSearch search;
    const PcodeSyntax syntax;
    // Each entry's attribute ID is searched with four codes, an empty one and "*" among them, once
    // with a null argument and once with "SUP": eight lookups per entry.
    for (const IndexEntry& entry : index.entries)
        for (const char* code : {"VKS-125-W", "A-2-1", "", "*"}) {
            search.find(index, syntax, entry.attId, nullptr, code);
            search.find(index, syntax, entry.attId, "SUP", code);
        }
    return 0;
}
