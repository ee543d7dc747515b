#pragma once
// Shared helpers of the project tests: a project on the sample dictionary,
// parts with a stamp attribute and an attachment, and reading them back.
#include "ServiceLib/QBase.h"
#include "support/DataFile.h"
#include "support/TempDir.h"
#include "velkora/Project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkora::test {

// The page and the part most project tests put their records on.
inline constexpr int kPage = 1000000;
inline constexpr int kPart = 1000001;

inline const std::string& projectDictionary() {
    static const std::string path = dataFile("project.ddq");
    return path;
}

// Creates a project; releases it at the end if it is still alive.
class Project {
public:
    Project() { Proj_CreateDb(&handle, projectDictionary().c_str(), 0); }
    ~Project() {
        if (Proj_ExistsDb(handle)) Proj_ReleaseDb(handle);
    }
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // Stores `count` parts on page 1,000,000 with attribute 1200 = `stamp`;
    // every tenth part carries an attachment of `attachmentSize` bytes.
    void fill(int count, int32_t stamp, int attachmentSize = 16) const {
        const QBHANDLE db = Proj_GetDbHandle(handle);
        const std::string block(static_cast<size_t>(attachmentSize), 'a');
        for (int32_t id = 1000001; id <= 1000000 + count; ++id) {
            QBREC rec = qbfindrec(db, nullptr, &id, QB_EQUAL);
            if (!rec) rec = qbcreaterec(db, "PPA", &id);
            qbinsertatt(db, &rec, 1200, &stamp, 1);
            if (id % 10 == 1)
                qbsaverecwithahm(db, rec, block.data(), attachmentSize);
            else
                qbsaverec(db, rec);
            qbreleaserec(rec);
        }
        Proj_ReleaseDbHandle(handle);
    }

    // The stamps of all parts in order, and the number of attachments.
    std::vector<int32_t> stamps(int* attachments = nullptr) const {
        std::vector<int32_t> result;
        const QBHANDLE db = Proj_GetDbHandle(handle);
        if (attachments) *attachments = 0;
        for (QBREC rec = qbfirstmember(db, "PPA"); rec; rec = qbnextmember(db, nullptr)) {
            int32_t stamp = -1, length = 0;
            qbcopyatt(db, rec, 1200, nullptr, &stamp, sizeof stamp);
            result.push_back(stamp);
            qbreleaseahm(qbgetahm(db, rec, &length));
            if (attachments && length > 0) ++*attachments;
            qbreleaserec(rec);
        }
        Proj_ReleaseDbHandle(handle);
        return result;
    }

    int handle = 0;
};

} // namespace velkora::test
