#include "ServiceLib/MemoryStore.h"

#include "ServiceLib/QBase.h"

namespace velkora::qbase {

// The first candidate of a step, before the class filter.
MemoryStore::Map::iterator MemoryStore::start(const Seek& seek) {
    if (!seek.from) return seek.forward ? records_.begin() : std::prev(records_.end());
    const bool fromLast = last_ != records_.end() && last_->first == *seek.from;
    if (seek.forward) {
        if (fromLast) return seek.inclusive ? last_ : std::next(last_);
        return seek.inclusive ? records_.lower_bound(*seek.from) : records_.upper_bound(*seek.from);
    }
    if (fromLast && seek.inclusive) return last_;
    auto it = seek.inclusive ? records_.upper_bound(*seek.from)
                             : (fromLast ? last_ : records_.lower_bound(*seek.from));
    return it == records_.begin() ? records_.end() : std::prev(it);
}

int MemoryStore::seek(const Seek& seek, StoredRecord& out) {
    if (records_.empty()) return QB_E_NOTFOUND;
    auto it = start(seek);
    while (it != records_.end() && seek.cls && it->first.cls != *seek.cls) {
        if (seek.forward)
            ++it;
        else
            it = it == records_.begin() ? records_.end() : std::prev(it);
    }
    if (it == records_.end()) return QB_E_NOTFOUND;
    last_ = it;
    out = {it->first, it->second.attributes, it->second.attachment};
    return 0;
}

int MemoryStore::walk(const Visitor& visit) {
    for (const auto& [key, entry] : records_)
        visit(key, entry.attributes, entry.attachment);
    return 0;
}

int MemoryStore::get(const KeyView& key, StoredRecord& out) {
    auto it = find(key);
    if (it == records_.end()) return QB_E_NOTFOUND;
    out = {it->first, it->second.attributes, it->second.attachment};
    return 0;
}

int MemoryStore::getAttributes(const KeyView& key, Bytes& out) {
    auto it = find(key);
    if (it == records_.end()) return QB_E_NOTFOUND;
    out = it->second.attributes;
    return 0;
}

void MemoryStore::insert(Map::iterator hint, const RecordKey& key, Entry entry) {
    const auto it = records_.emplace_hint(hint, key, std::move(entry));
    if (hint == records_.end())
        unindexed_.push_back(index_.slotOf(it));
    else
        index_.add(it);
}

void MemoryStore::settle() {
    if (unindexed_.empty()) return;
    index_.addAll(unindexed_);
    unindexed_.clear();
}

MemoryStore::Map::iterator MemoryStore::remove(Map::iterator it) {
    settle();
    if (it == last_) last_ = records_.end();
    index_.remove(it);
    return records_.erase(it);
}

int MemoryStore::put(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
                     bool uniqueId) {
    // Records that come in ascending order (a file being read in) go to the end.
    if (records_.empty() || records_.rbegin()->first.id < key.id) {
        insert(records_.end(), key, Entry{attributes, attachment ? *attachment : Bytes()});
        return 0;
    }
    Bytes carried;
    if (uniqueId) {
        auto it = records_.lower_bound(RecordKey{key.id, {}});
        while (it != records_.end() && it->first.id == key.id) {
            if (it->first.cls == key.cls) {
                ++it;
                continue;
            }
            if (!attachment && carried.empty()) carried = it->second.attachment;
            it = remove(it);
        }
    }
    if (auto it = find(key.view()); it != records_.end()) {
        it->second.attributes = attributes;
        if (attachment) it->second.attachment = *attachment;
        return 0;
    }
    insert(records_.lower_bound(key), key, Entry{attributes, attachment ? *attachment : carried});
    return 0;
}

int MemoryStore::erase(const RecordKey& key) {
    auto it = find(key.view());
    if (it == records_.end()) return QB_E_NOTFOUND;
    remove(it);
    return 0;
}

} // namespace velkora::qbase
