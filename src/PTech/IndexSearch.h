#pragma once
// Finds, for a product code, the first reference of an attribute's index
// entry whose pattern matches the code (the most specific one). Patterns
// without wild cards are looked up in a flat hash table, so only the
// wild-card patterns are matched one by one; the result is the same as
// walking the references in order.
#include "PTech/AttributeIndex.h"
#include "PTech/PcodeSyntax.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace velkora::tech {

class IndexSearch {
public:
    // Forget the tables; call whenever the index is replaced.
    void reset() { tables_.clear(); }

    // The winning reference (in the index, or a copy held here that stays
    // valid until the next call), or null. `classId` null or empty accepts
    // every class; otherwise only references of that class are considered.
    // `pattern`, when given, receives the reference's pattern (valid as
    // long as the reference).
    const IndexReference* find(const AttributeIndex& index, const PcodeSyntax& syntax,
                               int32_t attId, const char* classId, const char* code,
                               const char** pattern = nullptr);

private:
    // Open addressing with linear probing; references of one form follow
    // each other in ascending order along their probe run.
    // A short pattern is copied into its slot too, so that a hit reads no
    // other memory than the slot.
    static constexpr size_t kInlinePattern = 16;
    struct LiteralSlot {
        uint32_t hash = 0;                          // of the separator-free form
        uint32_t ref = 0;                           // reference index + 1; 0 marks an empty slot
        IndexReference reference;                   // a copy, so that a hit reads no other table
        std::array<char, kInlinePattern> pattern{}; // "" when the pattern is longer
    };
    struct EntryTable {
        std::vector<LiteralSlot> literal; // size a power of two, at least half empty
        std::vector<uint32_t> wild;       // references with wild cards, in order
    };

    const EntryTable& table(const AttributeIndex& index, const PcodeSyntax& syntax,
                            size_t entryNumber);

    std::vector<std::unique_ptr<EntryTable>> tables_; // per entry, built on first use
    unsigned syntaxVersion_ = 0;
};

} // namespace velkora::tech
