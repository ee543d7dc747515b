// The live database keeps its hash index in step with its ordered map: after
// any mix of saves, re-saves, deletions and emptying, every stored key is
// found by exact key with its own attributes, no removed key is found, and a
// walk gives the records in key order.
#include "ServiceLib/MemoryStore.h"
#include "ServiceLib/QBase.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

using namespace velkora::qbase;

namespace {

class MemoryStoreIndex : public ::testing::Test {
protected:
    // Keys of 24 bytes (beyond the short-string buffer) in a few classes.
    static RecordKey key(int number, int cls) {
        std::string id = "K-" + std::to_string(number);
        id.resize(24, ' ');
        return {id, std::string(1, static_cast<char>('A' + cls))};
    }

    void put(const RecordKey& k, bool uniqueId) {
        const std::string value = k.id + k.cls + std::to_string(++version_);
        ASSERT_EQ(store.put(k, Bytes::copy(value.data(), value.size()), nullptr, uniqueId), 0);
        if (uniqueId)
            for (auto it = expected.lower_bound({k.id, ""});
                 it != expected.end() && it->first.id == k.id;)
                it = it->first.cls == k.cls ? std::next(it) : expected.erase(it);
        expected[k] = value;
    }

    void erase(const RecordKey k) {
        const int rc = store.erase(k);
        ASSERT_EQ(rc, expected.erase(k) ? 0 : QB_E_NOTFOUND);
    }

    static std::string text(const Bytes& bytes) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    // Compares the store with `expected`, and looks for every key in `probes`.
    void check(int probes) {
        ASSERT_EQ(store.size(), expected.size());
        for (int n = 0; n < probes; ++n)
            for (int c = 0; c < 3; ++c) {
                const RecordKey k = key(n, c);
                const auto want = expected.find(k);
                Bytes attributes;
                StoredRecord record;
                const int rc = store.getAttributes(k.view(), attributes);
                ASSERT_EQ(store.get(k.view(), record), rc);
                if (want == expected.end()) {
                    ASSERT_EQ(rc, QB_E_NOTFOUND) << k.id << k.cls;
                    continue;
                }
                ASSERT_EQ(rc, 0) << k.id << k.cls;
                EXPECT_EQ(text(attributes), want->second);
                EXPECT_EQ(record.key, k);
                EXPECT_EQ(text(record.attributes), want->second);
            }
        StoredRecord record;
        auto want = expected.begin();
        for (int rc = store.seek({}, record); rc == 0; ++want) {
            ASSERT_NE(want, expected.end());
            EXPECT_EQ(record.key, want->first);
            const RecordKey from = record.key;
            Seek next;
            next.from = &from;
            rc = store.seek(next, record);
        }
        EXPECT_EQ(want, expected.end());
    }

    MemoryStore store;
    std::map<RecordKey, std::string> expected;
    int version_ = 0;
};

TEST_F(MemoryStoreIndex, StaysInStepThroughSavesDeletionsAndEmptying) {
    constexpr int kIds = 3000;
    std::mt19937 random(7);
    // In ascending order (as a file is read in), then in random order with
    // several classes per ID.
    for (int n = 0; n < kIds; ++n)
        put(key(n, 0), false);
    for (int i = 0; i < 4 * kIds; ++i)
        put(key(static_cast<int>(random() % kIds), static_cast<int>(random() % 3)), false);
    check(kIds);

    // Deletions, re-saves and saves that replace the ID's other classes.
    for (int i = 0; i < 6 * kIds; ++i) {
        const RecordKey k = key(static_cast<int>(random() % kIds), static_cast<int>(random() % 3));
        switch (random() % 3) {
        case 0:
            erase(k);
            break;
        case 1:
            put(k, false);
            break;
        default:
            put(k, true);
            break;
        }
    }
    check(kIds);

    // Emptied record by record, then filled again.
    while (!expected.empty())
        erase(expected.begin()->first);
    check(kIds);
    for (int n = kIds - 1; n >= 0; n -= 2)
        put(key(n, 1), true);
    check(kIds);
}

} // namespace
