#pragma once
// A readable dump of every record of a project (class, ID, attribute bytes,
// attachment bytes) and its current page: two dumps are equal only when the
// project is unchanged.
#include "ServiceLib/Engine.h"
#include "velkora/Project.h"
#include "velkora/ProjectPages.h"

#include <cstdio>
#include <string>

namespace velkora::test {

inline std::string hexBytes(const qbase::Bytes& bytes) {
    std::string text;
    char hex[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02x", bytes.data()[i]);
        text += hex;
    }
    return text;
}

inline std::string dumpProject(int hPrj) {
    std::string dump = "current " + std::to_string(Proj_GetCurrentPage(hPrj)) + "\n";
    const QBHANDLE db = Proj_GetDbHandle(hPrj);
    for (QBREC rec = qbfirstrec(db); rec;) {
        char cls[QB_CLASSBUF] = {};
        int32_t id = 0;
        qbgetID(db, rec, cls, &id);
        dump += std::string(cls) + " " + std::to_string(id) + " " + hexBytes(rec->attributes) +
                " " + hexBytes(rec->attachment) + "\n";
        QBREC next = qbnextrec(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    Proj_ReleaseDbHandle(hPrj);
    return dump;
}

} // namespace velkora::test
