#pragma once
// Inner parts of the record database engine shared by the QBase functions:
// the database and dictionary tables, record copies and their registry, and
// the look-ups that report a bad handle once for every function.
#include "ServiceLib/Dictionary.h"
#include "ServiceLib/QBase.h"
#include "ServiceLib/RecordStore.h"

#include <memory>
#include <optional>
#include <string>

// A record in the caller's hands.
struct QbRecord {
    std::shared_ptr<const velkora::qbase::Dictionary> dictionary;
    velkora::qbase::RecordKey key;
    velkora::qbase::Bytes attributes;
    velkora::qbase::Bytes attachment;
    int attributeCursor = -1; // last attribute given by qbcopyfirstatt/qbcopynextatt
};

namespace velkora::qbase {

inline constexpr const char* kEngineSource = "ServiceLib/QBase";

struct Database {
    std::shared_ptr<const Dictionary> dictionary;
    std::string boundPath;              // record file of ddq_initfile, else ""
    std::unique_ptr<RecordStore> store; // null while a bound file is closed
    bool writable = true;
    int brackets = 0;
    std::optional<RecordKey> cursor; // the record the last navigation returned
    int error = 0;                   // first fault met
    QBHANDLE ddqHandle = 0;          // issued by qbgetddq
};

// The open database behind a handle; reports (naming `function`) and gives
// null for a bad handle or a closed record file.
Database* findDatabase(QBHANDLE db, const char* function);
// The same for a database that will be written; `code` receives the failure.
Database* findWritableDatabase(QBHANDLE db, const char* function, int& code);
// Issues a handle for a new database, or reports and gives QB_E_LIMIT.
QBHANDLE addDatabase(std::unique_ptr<Database> database, const char* function);
// Closes the database's store: what is pending is kept unless the database
// met a fault, in which case it is dropped and the fault returned.
int closeStore(Database& db);
// Closes the database's store and frees its handle; closeStore's result.
int removeDatabase(QBHANDLE db);
// A database handle that exists, open or not (for the file functions).
Database* findBinding(QBHANDLE db, const char* function);

std::shared_ptr<const Dictionary> findDictionary(QBHANDLE ddq, const char* function);
QBHANDLE addDictionary(std::shared_ptr<const Dictionary> dictionary, const char* function);
bool removeDictionary(QBHANDLE ddq);
// Reads a dictionary file; reports and gives null when it cannot.
std::shared_ptr<const Dictionary> loadDictionary(const char* path, const char* function);

// A record copy of a stored record, registered as live.
QBREC newRecord(const Database& db, StoredRecord&& stored);
// The live record behind `rec`; reports and gives null otherwise.
QbRecord* findRecord(QBREC rec, const char* function);
// Forgets and frees a live record; false if it was not one.
bool dropRecord(QBREC rec);

// The stored record under a key in stored form; an empty class gives the
// first record under the ID. 0, QB_E_NOTFOUND or a fault.
int lookUp(Database& db, const KeyView& key, StoredRecord& out);
// The same for the record's attribute block alone, without a record copy.
int lookUpAttributes(Database& db, const KeyView& key, Bytes& out);

// Keeps the first fault of a store operation; passes the code on.
int track(Database& db, int code);

// Reports a bad argument and gives QB_E_ARGUMENT.
int badArgument(const char* function, const char* what);

} // namespace velkora::qbase
