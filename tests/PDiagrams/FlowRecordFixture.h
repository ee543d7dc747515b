#pragma once
// An in-memory catalogue database of the sample catalogue dictionary, with
// records written from raw attribute bytes, for the flow-data record tests.
#include "ServiceLib/QBase.h"
#include "velkora/PFlowData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace velkora::test {

using Bytes = std::vector<uint8_t>;

// Little-endian element bytes, written field by field.
class ByteBuilder {
public:
    ByteBuilder& i16(int16_t v) { return raw(&v, 2); }
    ByteBuilder& f32(float v) { return raw(&v, 4); }
    ByteBuilder& u8(std::initializer_list<uint8_t> values) {
        bytes_.insert(bytes_.end(), values);
        return *this;
    }
    ByteBuilder& text(const char* s, size_t size) {
        const size_t n = std::strlen(s);
        for (size_t i = 0; i < size; ++i)
            bytes_.push_back(i < n ? static_cast<uint8_t>(s[i]) : ' ');
        return *this;
    }
    operator Bytes() const { return bytes_; }

private:
    ByteBuilder& raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
        return *this;
    }
    Bytes bytes_;
};

struct RawAttribute {
    int id;
    Bytes bytes;
};

class FlowCatalogue {
public:
    explicit FlowCatalogue(const std::string& ddq = std::string(std::getenv("VELKORA_DATA")) +
                                                    "/catalogue.ddq") {
        db_ = qbopendatabase(ddq.c_str(), nullptr, QB_OPEN);
    }
    ~FlowCatalogue() {
        if (db_ > 0) qbclosedatabase(db_);
    }
    FlowCatalogue(const FlowCatalogue&) = delete;
    FlowCatalogue& operator=(const FlowCatalogue&) = delete;

    QBHANDLE db() const { return db_; }

    // Bytes per element of the flow attributes (texts: one per character).
    static int elementSize(int id) {
        switch (id) {
        case 1649:
            return 20;
        case 1650:
            return 22;
        case 1652:
        case 1655:
            return 12;
        case 1653:
            return 16;
        case 1660:
            return 14;
        case 1661:
        case 1662:
            return 18;
        case 1670:
        case 1302:
            return 4;
        case 1514:
            return 1;
        default:
            return 8;
        }
    }

    void put(const char* cls, const char* key, const std::vector<RawAttribute>& attributes) {
        QBREC rec = qbcreaterec(db_, cls, key);
        ASSERT_NE(rec, nullptr);
        for (const auto& a : attributes)
            ASSERT_EQ(qbinsertatt(db_, &rec, a.id, a.bytes.data(),
                                  static_cast<int>(a.bytes.size()) / elementSize(a.id)),
                      0)
                << a.id;
        ASSERT_EQ(qbsaverec(db_, rec), 0);
        qbreleaserec(rec);
    }

    // The stored bytes of an attribute; empty when absent.
    Bytes stored(const char* cls, const char* key, int id) const {
        int16_t count = 0;
        void* value = qbfindatt(db_, cls, key, id, &count, nullptr, 0);
        if (!value) return {};
        const auto* b = static_cast<const uint8_t*>(value);
        Bytes bytes(b, b + static_cast<size_t>(count) * elementSize(id));
        qbreleaseatt(value);
        return bytes;
    }

    PFlowData load(const char* cls, const char* key, short* result = nullptr) const {
        QBREC rec = qbfindrec(db_, cls, key, QB_EQUAL);
        PFlowData data;
        const short rc = data.LoadFlowData(db_, reinterpret_cast<char*>(rec));
        if (result) *result = rc;
        qbreleaserec(rec);
        return data;
    }

private:
    QBHANDLE db_ = -1;
};

} // namespace velkora::test
