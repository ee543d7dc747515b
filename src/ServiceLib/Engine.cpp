/*
 * Keeps process-wide tables of open databases and loaded dictionaries behind small integer
 * handles, plus a registry of the record copies handed to callers. The find functions turn a
 * handle or record pointer back into its object and report a bad one, naming the calling QBase
 * function. `track` records a database's first fault, and `closeStore` uses it to decide whether
 * pending changes are kept or dropped. `lookUp` and `lookUpAttributes` read one stored record;
 * with an empty class they take the first record stored under the ID.
 */
#include "ServiceLib/Engine.h"

#include "PLib/Report.h"
#include "Platform/HandleTable.h"

#include <unordered_set>

namespace velkora::qbase {
namespace {

// 16-bit handles: up to 511 open databases and 511 dictionaries.
template <typename T> using SmallTable = platform::HandleTable<T, 9, 15>;

// The table owns one of these per handle, while the shared Dictionary itself may also be held by
// databases and record copies.
struct DictionaryRef {
    std::shared_ptr<const Dictionary> dictionary;
};

// A function-local static is built on first use, so the table exists before any handle is looked
// up.
SmallTable<Database>& databases() {
    static SmallTable<Database> table;
    return table;
}

SmallTable<DictionaryRef>& dictionaries() {
    static SmallTable<DictionaryRef> table;
    return table;
}

// `findRecord` checks pointers against this set, so a pointer that was dropped or never issued is
// reported instead of being used.
std::unordered_set<const QbRecord*>& liveRecords() {
    static std::unordered_set<const QbRecord*> records;
    return records;
}

} // namespace

Database* findBinding(QBHANDLE db, const char* function) {
    Database* database = databases().get(db);
    if (!database)
        VK_REPORT(Severity::Error, kEngineSource, "QBase: %s() unknown database handle %d",
                  function, db);
    return database;
}

// `findBinding` already reported a bad handle; only the closed-file case is reported here.
Database* findDatabase(QBHANDLE db, const char* function) {
    Database* database = findBinding(db, function);
    if (database && !database->store) {
        VK_REPORT(Severity::Error, kEngineSource,
                  "QBase: %s() record file is not open : filename = \"%s\"", function,
                  database->boundPath.c_str());
        return nullptr;
    }
    return database;
}

// Unlike `findDatabase`, this gives the failure code to the caller; `code` is left as it was on
// success.
Database* findWritableDatabase(QBHANDLE db, const char* function, int& code) {
    Database* database = databases().get(db);
    if (!database) {
        code = VK_FAIL(QB_E_HANDLE, kEngineSource, "QBase: %s() unknown database handle %d",
                       function, db);
    } else if (!database->store) {
        code = VK_FAIL(QB_E_NOTOPEN, kEngineSource,
                       "QBase: %s() record file is not open : filename = \"%s\"", function,
                       database->boundPath.c_str());
        database = nullptr;
    } else if (!database->writable) {
        code = VK_FAIL(QB_E_READONLY, kEngineSource,
                       "QBase: %s() database %d is open for reading only", function, db);
        database = nullptr;
    }
    return database;
}

QBHANDLE addDatabase(std::unique_ptr<Database> database, const char* function) {
    // A zero handle from `add` is taken to mean the table is full.
    const int32_t handle = databases().add(std::move(database));
    if (handle == 0)
        return static_cast<QBHANDLE>(
            VK_FAIL(QB_E_LIMIT, kEngineSource, "QBase: %s() too many open databases", function));
    return static_cast<QBHANDLE>(handle);
}

int closeStore(Database& db) {
    if (!db.store) return 0;
    // After a fault nothing pending is kept: a new file never replaces the old.
    const bool keep = db.error == 0;
    // `keep` false makes the store drop what is pending. Example: a fault QB_E_NOTFOUND is never
    // recorded, but any other recorded fault makes close drop changes, and that fault becomes the
    // result when close itself returns 0.
    int rc = db.store->close(keep);
    db.store.reset();
    // Brackets and cursor refer to the store just closed, so they are cleared with it.
    db.brackets = 0;
    db.cursor.reset();
    return rc != 0 ? rc : keep ? 0 : db.error;
}

int removeDatabase(QBHANDLE db) {
    Database* database = databases().get(db);
    if (!database) return QB_E_HANDLE;
    int rc = closeStore(*database);
    // The dictionary handle issued for this database is freed along with it.
    if (database->ddqHandle) removeDictionary(database->ddqHandle);
    databases().remove(db);
    return rc;
}

std::shared_ptr<const Dictionary> findDictionary(QBHANDLE ddq, const char* function) {
    const DictionaryRef* ref = dictionaries().get(ddq);
    if (!ref) {
        VK_REPORT(Severity::Error, kEngineSource, "QBase: %s() unknown dictionary handle %d",
                  function, ddq);
        return nullptr;
    }
    return ref->dictionary;
}

QBHANDLE addDictionary(std::shared_ptr<const Dictionary> dictionary, const char* function) {
    const int32_t handle =
        dictionaries().add(std::make_unique<DictionaryRef>(DictionaryRef{std::move(dictionary)}));
    if (handle == 0)
        return static_cast<QBHANDLE>(
            VK_FAIL(QB_E_LIMIT, kEngineSource, "QBase: %s() too many open dictionaries", function));
    return static_cast<QBHANDLE>(handle);
}

bool removeDictionary(QBHANDLE ddq) {
    return dictionaries().remove(ddq);
}

std::shared_ptr<const Dictionary> loadDictionary(const char* path, const char* function) {
    if (!path) {
        badArgument(function, "dictionary path is null");
        return nullptr;
    }
    std::string error;
    auto dictionary = Dictionary::load(path, error);
    if (!dictionary)
        VK_REPORT(Severity::Error, "ServiceLib/Dictionary",
                  "QBase: %s() cannot read the dictionary (%s) : filename = \"%s\"", function,
                  error.c_str(), path);
    return dictionary;
}

QBREC newRecord(const Database& db, StoredRecord&& stored) {
    // The record copy shares the database's dictionary, and `stored` is moved from.
    auto* record = new QbRecord{db.dictionary, std::move(stored.key), std::move(stored.attributes),
                                std::move(stored.attachment)};
    liveRecords().insert(record);
    return record;
}

QbRecord* findRecord(QBREC rec, const char* function) {
    if (!rec || !liveRecords().count(rec)) {
        VK_REPORT(Severity::Error, kEngineSource, "QBase: %s() not a live record (%p)", function,
                  static_cast<const void*>(rec));
        return nullptr;
    }
    return rec;
}

bool dropRecord(QBREC rec) {
    // The pointer is erased before it is freed, so one not in the registry, or one dropped twice,
    // is never deleted.
    if (!liveRecords().erase(rec)) return false;
    delete rec;
    return true;
}

int lookUp(Database& db, const KeyView& key, StoredRecord& out) {
    if (!key.cls.empty()) return track(db, db.store->get(key, out));
    // Seeks from (id, "") inclusively. Example: for ID "A7" with keys ("A7","B") and ("A8",""),
    // the seek lands on ("A7","B"). If only ("A8","") exists, the IDs differ and the result is
    // QB_E_NOTFOUND.
    const RecordKey from{std::string(key.id), ""};
    Seek seek;
    seek.from = &from;
    seek.inclusive = true;
    const int rc = track(db, db.store->seek(seek, out));
    return rc == 0 && out.key.id != key.id ? QB_E_NOTFOUND : rc;
}

int lookUpAttributes(Database& db, const KeyView& key, Bytes& out) {
    if (!key.cls.empty()) return track(db, db.store->getAttributes(key, out));
    StoredRecord found;
    const int rc = lookUp(db, key, found);
    if (rc == 0) out = std::move(found.attributes);
    return rc;
}

int track(Database& db, int code) {
    // Not-found is an ordinary answer, not a fault. Only the first fault is kept, so an error 5
    // followed by 7 leaves 5.
    if (code != 0 && code != QB_E_NOTFOUND && db.error == 0) db.error = code;
    return code;
}

int badArgument(const char* function, const char* what) {
    return VK_FAIL(QB_E_ARGUMENT, kEngineSource, "QBase: %s() %s", function, what);
}

} // namespace velkora::qbase
