#include "PTech/AttributeIndex.h"

#include <algorithm>

namespace velkora::tech {

const IndexEntry* AttributeIndex::find(int32_t attId) const {
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), attId,
                         [](const IndexEntry& entry, int32_t id) { return entry.attId < id; });
    return it != entries.end() && it->attId == attId ? &*it : nullptr;
}

} // namespace velkora::tech
