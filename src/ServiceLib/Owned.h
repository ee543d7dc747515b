#pragma once
// Owning holders of what the record engine hands out: a record copy, an
// attribute value copy and an attachment block copy, each given back to the
// engine when the holder goes, on every path. Inside the library these
// replace hand-paired qbreleaserec / qbreleaseatt / qbreleaseahm calls; the
// C-style functions stay for hosts.
#include "ServiceLib/QBase.h"

#include <memory>

namespace velkora::qbase {

struct ReleaseRecord {
    void operator()(QBREC record) const { qbreleaserec(record); }
};
struct ReleaseAttribute {
    void operator()(void* value) const { qbreleaseatt(value); }
};
struct ReleaseAttachment {
    void operator()(void* block) const { qbreleaseahm(block); }
};

using OwnedRecord = std::unique_ptr<QbRecord, ReleaseRecord>;
// An attribute copy seen as elements of T.
template <typename T = void> using OwnedAttribute = std::unique_ptr<T, ReleaseAttribute>;
using OwnedAttachment = std::unique_ptr<void, ReleaseAttachment>;

// The attachment of a record copy and its length (0 when it has none).
struct RecordAttachment {
    OwnedAttachment block;
    int32_t length = 0;
};
inline RecordAttachment attachmentOf(QBHANDLE db, QBREC record) {
    RecordAttachment a;
    a.block.reset(qbgetahm(db, record, &a.length));
    return a;
}

// qbinsertatt for an owned record, which stays the same record.
inline int insertAttribute(QBHANDLE db, const OwnedRecord& record, int attribute, const void* data,
                           int count) {
    QBREC rec = record.get();
    return qbinsertatt(db, &rec, attribute, data, count);
}

} // namespace velkora::qbase
