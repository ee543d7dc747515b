#pragma once
// Shared helpers of the engine tests: a database of a sample dictionary, in
// memory or in a new record file, and short forms of common calls.
#include "ServiceLib/QBase.h"
#include "support/DataFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkora::test {

enum class Storage { Memory, File };

inline std::string storageName(const ::testing::TestParamInfo<Storage>& info) {
    return info.param == Storage::Memory ? "Memory" : "File";
}

// Opens a database of `ddq` in the given storage; closes it at the end.
class EngineDatabase {
public:
    EngineDatabase(const std::string& ddq, Storage storage) : ddq_(dataFile(ddq)) {
        path_ = dir_.file("records.vkr");
        handle = qbopendatabase(ddq_.c_str(), storage == Storage::File ? path_.c_str() : nullptr,
                                QB_CREATE);
    }
    ~EngineDatabase() {
        if (handle > 0) qbclosedatabase(handle);
    }
    EngineDatabase(const EngineDatabase&) = delete;
    EngineDatabase& operator=(const EngineDatabase&) = delete;

    const std::string& ddq() const { return ddq_; }
    const std::string& path() const { return path_; }
    const TempDir& dir() const { return dir_; }

    // Creates and saves a record with a 32-bit ID.
    int add(const char* cls, int32_t id) {
        QBREC rec = qbcreaterec(handle, cls, &id);
        const int rc = rec ? qbsaverec(handle, rec) : -1;
        qbreleaserec(rec);
        return rc;
    }

    // "CLS:ID" of a record (ID as text), then releases it; "" for null.
    std::string take(QBREC rec) const {
        if (!rec) return "";
        char cls[QB_CLASSBUF] = {};
        char id[QB_IDBUF] = {};
        qbgetID(handle, rec, cls, id);
        qbobjIDtosz(handle, id, id);
        qbreleaserec(rec);
        return std::string(cls) + ":" + id;
    }

    QBHANDLE handle = -1;

private:
    TempDir dir_;
    std::string ddq_;
    std::string path_;
};

} // namespace velkora::test
