#include "PSelect/Candidates.h"

#include "PLib/Report.h"
#include "ServiceLib/Owned.h"

#include <algorithm>
#include <array>
#include <set>

namespace velkora::select {
namespace {

constexpr const char* kCandidatesSource = "PSelect/Candidates";

bool classOfKind(SelectionKind kind, const char* classId) {
    static const std::array<std::pair<SelectionKind, const char*>, 5> classes{{
        {SelectionKind::Supply, "ASD"},
        {SelectionKind::Supply, "CCB"},
        {SelectionKind::Exhaust, "AEX"},
        {SelectionKind::Damper, "DMP"},
        {SelectionKind::Damper, "CAV"},
    }};
    if (kind == SelectionKind::Any) return true;
    return std::any_of(classes.begin(), classes.end(), [&](const auto& entry) {
        return entry.first == kind && std::string_view(entry.second) == classId;
    });
}

// Whether the pattern's last field is one wild card alone.
bool endsInWildField(const tech::PcodeSyntax& syntax, const std::string& pattern) {
    const size_t n = pattern.size();
    return n >= 2 && syntax.isWildCard(pattern[n - 1]) && syntax.isSeparator(pattern[n - 2]);
}

} // namespace

bool matchesFamily(const tech::PcodeSyntax& syntax, const std::string& code,
                   const std::string& pattern) {
    if (tech::matchPcode(syntax, code.c_str(), pattern.c_str())) return true;
    if (!endsInWildField(syntax, pattern)) return false;
    // The code's leading fields: every prefix that ends before a separator.
    for (size_t at = 0; at < code.size(); ++at)
        if (syntax.isSeparator(code[at]) &&
            tech::matchPcode(syntax, code.substr(0, at).c_str(), pattern.c_str()))
            return true;
    return false;
}

bool visitCandidates(const tech::TechDatabase& db, const SelectionFilter& filter,
                     const CandidateVisitor& visit) {
    const bool everyCode = filter.patterns.empty() && filter.codes.empty();
    std::set<std::string> named(filter.codes.begin(), filter.codes.end());
    std::set<std::string> met;
    PFlowData data;
    char classId[4] = {};
    char key[tech::kKeyBufferSize];
    for (qbase::OwnedRecord rec(qbfirstrec(db.dbHandle)); rec;
         rec.reset(qbnextrec(db.dbHandle, rec.get()))) {
        if (!tech::readClassAndKey(db, tech::asHandle(rec.get()), classId, key) ||
            !classOfKind(filter.kind, classId))
            continue;
        const std::string code = key;
        const bool isNamed = named.count(code) > 0;
        const bool wanted = everyCode || isNamed ||
                            std::any_of(filter.patterns.begin(), filter.patterns.end(),
                                        [&](const std::string& pattern) {
                                            return matchesFamily(db.syntax, code, pattern);
                                        });
        if (!wanted) continue;
        if (isNamed) met.insert(code);
        if (data.LoadFlowData(db.dbHandle, tech::asHandle(rec.get())) == 0) {
            data.CheckEndReflection();
            visit(classId, code, &data);
        } else if (isNamed) {
            visit(classId, code, nullptr);
        }
    }
    for (const std::string& code : named)
        if (!met.count(code)) visit("", code, nullptr);
    if (const int fault = qberror(db.dbHandle); fault != 0)
        return VK_FAIL(false, kCandidatesSource,
                       "PSelect: the catalogue walk met a damaged record (%d)", fault);
    return true;
}

} // namespace velkora::select
