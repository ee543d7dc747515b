#pragma once
// The live database: an ordered map from key to record, for walks in key
// order, and a hash index over the same records, for finds by exact key. A
// step from the record the previous step returned reuses its place, so a
// walk costs one map step a record. Records appended at the end (a database
// read in, in key order) join the index together, at the next find or
// settle(), which fills the index front to back instead of at random.
#include "ServiceLib/KeyIndex.h"
#include "ServiceLib/RecordStore.h"

#include <map>
#include <vector>

namespace velkora::qbase {

class MemoryStore : public RecordStore {
public:
    int seek(const Seek& seek, StoredRecord& out) override;
    int get(const KeyView& key, StoredRecord& out) override;
    int getAttributes(const KeyView& key, Bytes& out) override;
    int put(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
            bool uniqueId) override;
    int erase(const RecordKey& key) override;
    int walk(const Visitor& visit) override;
    int begin(bool) override { return 0; }
    int commit() override { return 0; }
    int close(bool) override { return 0; }
    void settle() override;

    size_t size() const { return records_.size(); }

private:
    struct Entry {
        Bytes attributes;
        Bytes attachment;
    };
    using Map = std::map<RecordKey, Entry>;

    Map::iterator start(const Seek& seek);
    Map::iterator find(const KeyView& key) {
        settle();
        return index_.find(key, records_.end());
    }
    // Every change of the map goes through these two, which keep the index.
    void insert(Map::iterator hint, const RecordKey& key, Entry entry);
    Map::iterator remove(Map::iterator it);

    Map records_;
    KeyIndex<Map::iterator> index_;
    std::vector<KeyIndex<Map::iterator>::Slot> unindexed_; // appended, not in index_ yet
    Map::iterator last_ = records_.end();                  // the record the last step returned
};

} // namespace velkora::qbase
