// Dictionaries, databases, bound record files and brackets.
#include "PLib/Report.h"
#include "ServiceLib/Engine.h"
#include "ServiceLib/MemoryStore.h"
#include "ServiceLib/RecordFile.h"

using namespace velkora;
using namespace velkora::qbase;

namespace {

// Opens a record file for `db`; reports what is wrong unless the file is
// simply missing.
int openRecordFile(Database& db, const std::string& path, bool create, bool write,
                   const char* function) {
    std::unique_ptr<RecordFile> file;
    std::string why;
    const int rc = create ? RecordFile::create(path, db.dictionary, file, why)
                          : RecordFile::open(path, db.dictionary, write, file, why);
    if (rc == QB_E_NOFILE) return rc;
    if (rc != 0)
        return VK_FAIL(rc, "ServiceLib/RecordFile", "QBase: %s() %s : filename = \"%s\"", function,
                       why.c_str(), path.c_str());
    db.writable = file->writable();
    db.store = std::move(file);
    return 0;
}

} // namespace

QBHANDLE ddq_opendatabase(const char* path) {
    auto dictionary = loadDictionary(path, "ddq_opendatabase");
    if (!dictionary) return QB_E_DICTIONARY;
    return addDictionary(std::move(dictionary), "ddq_opendatabase");
}

int ddq_releasedatabase(QBHANDLE ddq) {
    if (!removeDictionary(ddq))
        return VK_FAIL(QB_E_HANDLE, kEngineSource,
                       "QBase: ddq_releasedatabase() unknown dictionary handle %d", ddq);
    return 0;
}

int ddq_getIDinfo(QBHANDLE ddq, int16_t* idType, int16_t* scope, int16_t* classLength,
                  int16_t* idLength) {
    auto dictionary = findDictionary(ddq, "ddq_getIDinfo");
    if (!dictionary) return QB_E_HANDLE;
    if (idType) *idType = dictionary->idType();
    if (scope) *scope = dictionary->scope();
    if (classLength) *classLength = dictionary->classLength();
    if (idLength) *idLength = dictionary->idLength();
    return 0;
}

QBHANDLE qbopendatabase(const char* ddqPath, const char* dataPath, int create) {
    auto dictionary = loadDictionary(ddqPath, "qbopendatabase");
    if (!dictionary) return QB_E_DICTIONARY;
    return qbopendatabase(std::move(dictionary), dataPath, create);
}

QBHANDLE qbopendatabase(std::shared_ptr<const Dictionary> dictionary, const char* dataPath,
                        int create) {
    if (!dictionary) return QB_E_DICTIONARY;
    auto db = std::make_unique<Database>();
    db->dictionary = std::move(dictionary);
    if (!dataPath) {
        db->store = std::make_unique<MemoryStore>();
    } else if (const int rc = openRecordFile(*db, dataPath, create == QB_CREATE,
                                             create != QB_OPEN_READ, "qbopendatabase");
               rc != 0) {
        return static_cast<QBHANDLE>(rc);
    }
    return addDatabase(std::move(db), "qbopendatabase");
}

int qbclosedatabase(QBHANDLE db) {
    if (!findBinding(db, "qbclosedatabase")) return QB_E_HANDLE;
    return removeDatabase(db);
}

int qbdiscarddatabase(QBHANDLE db) {
    Database* database = findBinding(db, "qbdiscarddatabase");
    if (!database) return QB_E_HANDLE;
    if (database->store) database->store->close(false);
    database->store.reset();
    removeDatabase(db);
    return 0;
}

QBHANDLE qbgetddq(QBHANDLE db) {
    Database* database = findBinding(db, "qbgetddq");
    if (!database) return QB_E_HANDLE;
    if (database->ddqHandle == 0) {
        const QBHANDLE ddq = addDictionary(database->dictionary, "qbgetddq");
        if (ddq < 0) return ddq;
        database->ddqHandle = ddq;
    }
    return database->ddqHandle;
}

int qberror(QBHANDLE db) {
    Database* database = findBinding(db, "qberror");
    return database ? database->error : QB_E_HANDLE;
}

QBHANDLE ddq_initfile(QBHANDLE ddq, const char* path) {
    auto dictionary = findDictionary(ddq, "ddq_initfile");
    if (!dictionary) return QB_E_HANDLE;
    if (!path || !*path) return static_cast<QBHANDLE>(badArgument("ddq_initfile", "no file name"));
    auto db = std::make_unique<Database>();
    db->dictionary = std::move(dictionary);
    db->boundPath = path;
    return addDatabase(std::move(db), "ddq_initfile");
}

int qbopenfile(QBHANDLE file, int mode) {
    Database* db = findBinding(file, "qbopenfile");
    if (!db) return QB_E_HANDLE;
    if (db->boundPath.empty()) return badArgument("qbopenfile", "handle is not a record file");
    if (mode != QB_READ && mode != QB_WRITE) return badArgument("qbopenfile", "unknown mode");
    if (const int rc = qbclosefile(file); rc != 0) return rc;
    db->error = 0;
    const int rc = openRecordFile(*db, db->boundPath, false, mode == QB_WRITE, "qbopenfile");
    if (rc == QB_E_NOFILE)
        return VK_FAIL(rc, "ServiceLib/RecordFile",
                       "QBase: qbopenfile() no such file : "
                       "filename = \"%s\"",
                       db->boundPath.c_str());
    if (rc != 0) return rc;
    if (mode == QB_READ) db->writable = false;
    if (mode == QB_WRITE && !db->writable) {
        db->store.reset();
        return VK_FAIL(QB_E_READONLY, "ServiceLib/RecordFile",
                       "QBase: qbopenfile() file cannot be written : filename = \"%s\"",
                       db->boundPath.c_str());
    }
    return 0;
}

int qbclosefile(QBHANDLE file) {
    Database* db = findBinding(file, "qbclosefile");
    if (!db) return QB_E_HANDLE;
    return closeStore(*db);
}

int qbreleasefile(QBHANDLE file) {
    Database* db = findBinding(file, "qbreleasefile");
    if (!db) return QB_E_HANDLE;
    if (db->boundPath.empty()) return badArgument("qbreleasefile", "handle is not a record file");
    return removeDatabase(file);
}

namespace {
int beginQuick(QBHANDLE db, bool update, const char* function) {
    Database* database = findDatabase(db, function);
    if (!database) return QB_E_HANDLE;
    if (database->brackets == 0) {
        const int rc = track(*database, database->store->begin(update && database->writable));
        if (rc != 0) return rc;
    }
    ++database->brackets;
    return 0;
}
} // namespace

int qbbeginquickread(QBHANDLE db) {
    return beginQuick(db, false, "qbbeginquickread");
}
int qbbeginquickupdate(QBHANDLE db) {
    return beginQuick(db, true, "qbbeginquickupdate");
}

int qbendquick(QBHANDLE db) {
    Database* database = findDatabase(db, "qbendquick");
    if (!database) return QB_E_HANDLE;
    if (database->brackets == 0)
        return VK_FAIL(QB_E_BRACKET, kEngineSource, "QBase: qbendquick() no bracket is open on %d",
                       db);
    if (--database->brackets == 0) return track(*database, database->store->commit());
    return 0;
}
