#pragma once
// Where a database keeps its records: an ordered map in memory, or a record
// file. Both order records by key (ID, then class) and answer the same few
// questions; the database object above them holds the cursor, the brackets
// and the rules of the record database service.
#include "ServiceLib/Bytes.h"
#include "ServiceLib/QBase.h"
#include "ServiceLib/RecordKey.h"

#include <functional>
#include <string>
#include <utility>

namespace velkora::qbase {

struct StoredRecord {
    RecordKey key;
    Bytes attributes;
    Bytes attachment;
};

// A step through the records: the first record after `from` (forward) or
// before it (backward), `from` itself included when `inclusive`; from the
// first or last record when `from` is null. A non-null `cls` keeps to that
// class.
struct Seek {
    bool forward = true;
    const RecordKey* from = nullptr;
    bool inclusive = false;
    const std::string* cls = nullptr;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    // Each returns 0, QB_E_NOTFOUND, or another negative code on failure.
    virtual int seek(const Seek& seek, StoredRecord& out) = 0;
    virtual int get(const KeyView& key, StoredRecord& out) = 0;
    // The attribute block of the record under `key`, without the rest.
    virtual int getAttributes(const KeyView& key, Bytes& out) {
        StoredRecord record;
        const int rc = get(key, record);
        if (rc == 0) out = std::move(record.attributes);
        return rc;
    }
    // Stores the record; a null `attachment` keeps the one stored under the
    // same key (none for a new record). With `uniqueId` (object-ID scope 0)
    // a record of the same ID and another class is replaced, and a null
    // `attachment` keeps that record's attachment.
    virtual int put(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
                    bool uniqueId) = 0;
    virtual int erase(const RecordKey& key) = 0;

    // Hands every record to `visit` in key order: 0 at the end, or the code
    // of the step that failed.
    using Visitor =
        std::function<void(const RecordKey& key, const Bytes& attributes, const Bytes& attachment)>;
    virtual int walk(const Visitor& visit) {
        StoredRecord record;
        RecordKey from;
        Seek seek;
        int rc = 0;
        while ((rc = this->seek(seek, record)) == 0) {
            visit(record.key, record.attributes, record.attachment);
            from = record.key;
            seek.from = &from;
        }
        return rc == QB_E_NOTFOUND ? 0 : rc;
    }
    // Ends a run of puts (a database copied in): a store may finish work it
    // put off meanwhile.
    virtual void settle() {}

    // Outermost bracket begun and ended (a transaction for a file).
    virtual int begin(bool update) = 0;
    virtual int commit() = 0;
    // Lets the store go, writing what is pending when `keep` is true and
    // dropping it otherwise (a new file is then never put in place). 0 when
    // all that was kept is safe.
    virtual int close(bool keep) = 0;
};

} // namespace velkora::qbase
