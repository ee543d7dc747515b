#include "PTech/IndexBuilder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace velkora::tech {

void IndexBuilder::add(int32_t attId, const std::string& pattern, const char* classId) {
    const auto [it, inserted] =
        patternIds_.try_emplace(pattern, static_cast<uint32_t>(patterns_.size()));
    if (inserted) patterns_.push_back(pattern);
    Pending reference{attId, it->second, {}};
    if (classId) std::strncpy(reference.classId.data(), classId, 3);
    pending_.push_back(reference);
}

AttributeIndex IndexBuilder::finish() {
    AttributeIndex index;

    std::vector<uint32_t> byText(patterns_.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
              [&](uint32_t a, uint32_t b) { return patterns_[a] < patterns_[b]; });
    std::vector<uint32_t> offsets(patterns_.size());
    for (uint32_t id : byText) {
        offsets[id] = static_cast<uint32_t>(index.pool.size());
        index.pool.insert(index.pool.end(), patterns_[id].begin(), patterns_[id].end());
        index.pool.push_back('\0');
    }

    std::vector<PcodeRank> ranks;
    ranks.reserve(patterns_.size());
    for (const std::string& pattern : patterns_)
        ranks.push_back(rankPcode(syntax_, pattern.c_str()));

    std::sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
        if (a.attId != b.attId) return a.attId < b.attId;
        if (a.pattern != b.pattern) {
            if (ranks[a.pattern] < ranks[b.pattern]) return true;
            if (ranks[b.pattern] < ranks[a.pattern]) return false;
            return patterns_[a.pattern] < patterns_[b.pattern];
        }
        return a.classId < b.classId;
    });

    index.refs.reserve(pending_.size());
    for (const Pending& reference : pending_) {
        if (index.entries.empty() || index.entries.back().attId != reference.attId)
            index.entries.push_back({reference.attId, static_cast<uint32_t>(index.refs.size()), 0});
        ++index.entries.back().refCount;
        index.refs.push_back({offsets[reference.pattern], reference.classId});
    }

    patterns_.clear();
    patternIds_.clear();
    pending_.clear();
    return index;
}

} // namespace velkora::tech
