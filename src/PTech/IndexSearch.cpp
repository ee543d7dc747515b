#include "PTech/IndexSearch.h"

#include <cstring>
#include <limits>

namespace velkora::tech {
namespace {

// The hash of the text with every separator taken as one fixed character,
// so that codes and literal patterns that match each other hash alike.
uint32_t separatorFreeHash(const PcodeSyntax& syntax, const char* text) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (; *text; ++text) {
        hash ^= syntax.isSeparator(*text) ? 0x1fu : static_cast<unsigned char>(*text);
        hash *= 16777619u;
    }
    return hash;
}

bool hasWildCard(const PcodeSyntax& syntax, const char* text) {
    for (; *text; ++text)
        if (syntax.isWildCard(*text)) return true;
    return false;
}

} // namespace

const IndexSearch::EntryTable& IndexSearch::table(const AttributeIndex& index,
                                                  const PcodeSyntax& syntax, size_t entryNumber) {
    if (tables_.size() != index.entries.size() || syntaxVersion_ != syntax.version()) {
        tables_.clear();
        tables_.resize(index.entries.size());
        syntaxVersion_ = syntax.version();
    }
    std::unique_ptr<EntryTable>& slot = tables_[entryNumber];
    if (!slot) {
        slot = std::make_unique<EntryTable>();
        const IndexEntry& entry = index.entries[entryNumber];
        size_t size = 2;
        while (size < 2 * size_t(entry.refCount))
            size *= 2;
        slot->literal.resize(size);
        for (uint32_t i = entry.firstRef; i < entry.firstRef + entry.refCount; ++i) {
            const char* pattern = index.pattern(index.refs[i]);
            if (hasWildCard(syntax, pattern)) {
                slot->wild.push_back(i);
                continue;
            }
            const uint32_t hash = separatorFreeHash(syntax, pattern);
            size_t at = hash & (size - 1);
            while (slot->literal[at].ref != 0)
                at = (at + 1) & (size - 1);
            LiteralSlot& literal = slot->literal[at];
            literal = {hash, i + 1, index.refs[i], {}};
            if (const size_t length = std::strlen(pattern); length < kInlinePattern)
                std::memcpy(literal.pattern.data(), pattern, length + 1);
        }
    }
    return *slot;
}

const IndexReference* IndexSearch::find(const AttributeIndex& index, const PcodeSyntax& syntax,
                                        int32_t attId, const char* classId, const char* code,
                                        const char** pattern) {
    const IndexEntry* entry = index.find(attId);
    if (!entry || !code || !*code) return nullptr;
    const EntryTable& candidates = table(index, syntax, entry - index.entries.data());

    const bool anyClass = !classId || !*classId;
    auto accepts = [&](const IndexReference& ref, const char* text) {
        return (anyClass || std::strcmp(ref.classId.data(), classId) == 0) &&
               matchPcode(syntax, code, text);
    };

    const LiteralSlot* best = nullptr;
    const char* bestPattern = nullptr;
    const uint32_t hash = separatorFreeHash(syntax, code);
    const size_t mask = candidates.literal.size() - 1;
    for (size_t at = hash & mask; candidates.literal[at].ref != 0; at = (at + 1) & mask) {
        const LiteralSlot& slot = candidates.literal[at];
        if (slot.hash != hash) continue;
        const char* text = slot.pattern[0] ? slot.pattern.data() : index.pattern(slot.reference);
        if (accepts(slot.reference, text)) {
            best = &slot;
            bestPattern = text;
            break;
        }
    }
    const uint32_t bestRef = best ? best->ref - 1 : std::numeric_limits<uint32_t>::max();
    for (uint32_t i : candidates.wild) {
        if (i >= bestRef) break;
        const char* text = index.pattern(index.refs[i]);
        if (accepts(index.refs[i], text)) {
            if (pattern) *pattern = text;
            return &index.refs[i];
        }
    }
    if (best && pattern) *pattern = bestPattern;
    return best ? &best->reference : nullptr;
}

} // namespace velkora::tech
