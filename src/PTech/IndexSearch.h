#pragma once
// Finds, for a product code, the first reference of an attribute's index
// entry whose pattern matches the code (the most specific one). Patterns
// without wild cards are looked up by hashing, so only the wild-card
// patterns are matched one by one; the result is the same as walking the
// references in order.
#include "PTech/AttributeIndex.h"
#include "PTech/PcodeSyntax.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velkora::tech {

class IndexSearch {
public:
    // Forget the tables; call whenever the index is replaced.
    void reset() { tables_.clear(); }

    // The winning reference, or null. `classId` null or empty accepts every
    // class; otherwise only references of that class are considered.
    const IndexReference* find(const AttributeIndex& index, const PcodeSyntax& syntax,
                               int32_t attId, const char* classId, const char* code);

private:
    struct EntryTable {
        std::unordered_map<std::string, std::vector<uint32_t>> literal; // by separator-free form
        std::vector<uint32_t> wild; // references with wild cards, in order
    };

    const EntryTable& table(const AttributeIndex& index, const PcodeSyntax& syntax,
                            size_t entryNumber);

    std::vector<std::unique_ptr<EntryTable>> tables_; // per entry, built on first use
    unsigned syntaxVersion_ = 0;
};

} // namespace velkora::tech
