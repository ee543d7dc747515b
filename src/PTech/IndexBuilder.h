#pragma once
// Collects the (attribute, key pattern, class) triples of a catalogue walk
// and lays them out as an AttributeIndex: each pattern stored once in byte
// order, entries by ascending attribute ID, and the references of each
// attribute ordered most specific pattern first.
#include "PTech/AttributeIndex.h"
#include "PTech/PcodeSyntax.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace velkora::tech {

class IndexBuilder {
public:
    explicit IndexBuilder(const PcodeSyntax& syntax) : syntax_(syntax) {}

    // `classId` longer than 3 characters is cut to 3.
    void add(int32_t attId, const std::string& pattern, const char* classId);
    AttributeIndex finish();

private:
    struct Pending {
        int32_t attId;
        uint32_t pattern; // index into patterns_
        std::array<char, 4> classId;
    };

    const PcodeSyntax& syntax_;
    std::vector<std::string> patterns_;
    std::unordered_map<std::string, uint32_t> patternIds_;
    std::vector<Pending> pending_;
};

} // namespace velkora::tech
