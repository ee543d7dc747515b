#include "PTech/IndexSearch.h"

#include <cstring>
#include <limits>

namespace velkora::tech {
namespace {

// Every separator becomes one fixed character, so that codes and literal
// patterns that match each other have the same form.
std::string separatorFreeForm(const PcodeSyntax& syntax, const char* text) {
    std::string form(text);
    for (char& c : form)
        if (syntax.isSeparator(c)) c = '\x1f';
    return form;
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
        for (uint32_t i = entry.firstRef; i < entry.firstRef + entry.refCount; ++i) {
            const char* pattern = index.pattern(index.refs[i]);
            if (hasWildCard(syntax, pattern))
                slot->wild.push_back(i);
            else
                slot->literal[separatorFreeForm(syntax, pattern)].push_back(i);
        }
    }
    return *slot;
}

const IndexReference* IndexSearch::find(const AttributeIndex& index, const PcodeSyntax& syntax,
                                        int32_t attId, const char* classId, const char* code) {
    const IndexEntry* entry = index.find(attId);
    if (!entry || !code || !*code) return nullptr;
    const EntryTable& candidates = table(index, syntax, entry - index.entries.data());

    const bool anyClass = !classId || !*classId;
    auto accepts = [&](uint32_t i) {
        const IndexReference& ref = index.refs[i];
        return (anyClass || std::strcmp(ref.classId.data(), classId) == 0) &&
               matchPcode(syntax, code, index.pattern(ref));
    };

    uint32_t best = std::numeric_limits<uint32_t>::max();
    const auto literal = candidates.literal.find(separatorFreeForm(syntax, code));
    if (literal != candidates.literal.end())
        for (uint32_t i : literal->second)
            if (accepts(i)) {
                best = i;
                break;
            }
    for (uint32_t i : candidates.wild) {
        if (i >= best) break;
        if (accepts(i)) {
            best = i;
            break;
        }
    }
    return best == std::numeric_limits<uint32_t>::max() ? nullptr : &index.refs[best];
}

} // namespace velkora::tech
