#include "PTech/TechDatabase.h"

#include "PLib/Report.h"
#include "Platform/HandleTable.h"
#include "ServiceLib/Owned.h"
#include "ServiceLib/RecordFile.h"
#include "velkora/FileSearch.h"
#include "velkora/PTech.h"

#include <new>

namespace velkora::tech {
namespace {

constexpr const char* kTechDatabaseSource = "PTech/TechDatabase";

platform::HandleTable<TechDatabase>& databases() {
    static platform::HandleTable<TechDatabase> table;
    return table;
}

// Finds `name` with the path search into `fullPath`; reports when it is not
// found.
bool findFile(const char* name, std::string& fullPath) {
    const auto found = name ? searchPath(name) : std::nullopt;
    if (!found) {
        VK_FAIL(TECH_E_FILENOTFOUND, kTechDatabaseSource, "PTech: File not found. %s : %s",
                "Tech_OpenDB()", name ? name : "(null)");
        return false;
    }
    fullPath = *found;
    return true;
}

// Copies every record of the catalogue file into the in-memory database.
bool copyRecords(QBHANDLE file, QBHANDLE memory) {
    for (qbase::OwnedRecord rec(qbfirstrec(file)); rec; rec.reset(qbnextrec(file, rec.get())))
        if (qbsaverec(memory, rec.get()) != 0) return false;
    return qberror(file) == 0;
}

// A record database with the catalogue's dictionary: the file of defPath, or
// without one the dictionary the catalogue carries.
QBHANDLE openRecords(const TechDatabase& db, const char* dataPath, int create) {
    return db.defPath.empty() ? qbopendatabase(db.dictionary, dataPath, create)
                              : qbopendatabase(db.defPath.c_str(), dataPath, create);
}

QBHANDLE openIntoMemory(const TechDatabase& db) {
    const QBHANDLE memory = openRecords(db, nullptr, QB_CREATE);
    if (memory < 0) return memory;
    const QBHANDLE file = openRecords(db, db.dataPath.c_str(), QB_OPEN);
    if (file < 0) {
        qbclosedatabase(memory);
        return file;
    }
    qbbeginquickupdate(memory);
    qbbeginquickread(file);
    const bool copied = copyRecords(file, memory);
    qbendquick(file);
    qbclosedatabase(file);
    qbendquick(memory);
    if (!copied) {
        qbclosedatabase(memory);
        return QB_E_FORMAT;
    }
    return memory;
}

// Opens the record database (into memory if asked), reads the key layout
// and, if asked, brings the attribute index up to date.
bool initRecordDatabase(TechDatabase& db, bool loadToMemory, bool useIndex) {
    db.dbHandle = loadToMemory ? openIntoMemory(db) : openRecords(db, db.dataPath.c_str(), QB_OPEN);
    std::string problem;
    if (db.dbHandle >= 0 && !db.defPath.empty())
        db.dictionary = qbase::Dictionary::load(db.defPath, problem);
    if (db.dbHandle < 0 || !db.dictionary) {
        VK_FAIL(TECH_E_INITDB, kTechDatabaseSource, "PTech: Can't open database. %s",
                "Tech_QBInit()");
        return false;
    }
    ddq_getIDinfo(qbgetddq(db.dbHandle), nullptr, &db.objIdScope, nullptr, &db.objIdLength);
    if (useIndex) Tech_UseIndex(db.handle, false, nullptr, 0);
    qbbeginquickread(db.dbHandle);
    return true;
}

void destroy(TechDatabase& db) {
    db.index = {};
    db.indexSearch.reset();
    if (db.dbHandle >= 0) {
        qbendquick(db.dbHandle);
        qbclosedatabase(db.dbHandle);
    }
    db.dbHandle = -1;
    db.tag = 0;
    databases().remove(db.handle);
}

// Reads the dictionary the catalogue file carries into the database; false
// (reported) when there is none or it is not a catalogue's.
bool readStoredDictionary(TechDatabase& db) {
    std::string name, source, why;
    if (qbase::RecordFile::readDictionary(db.dataPath, name, source, why) == 0)
        db.dictionary = qbase::Dictionary::parse(source, why);
    if (!db.dictionary) {
        VK_FAIL(TECH_E_INITDB, kTechDatabaseSource, "PTech: Can't read the dictionary of %s : %s",
                db.dataPath.c_str(), why.c_str());
        return false;
    }
    // Catalogues are keyed by product code: a file keyed by number is none.
    if (!db.dictionary->textIds()) {
        VK_FAIL(TECH_E_INITDB, kTechDatabaseSource,
                "PTech: Not a catalogue (keyed by number): %s : %s", db.dataPath.c_str(),
                name.c_str());
        return false;
    }
    return true;
}

// Opens the catalogue `dataFile` with the dictionary `defFile`, or with the
// one the catalogue carries.
int openDatabase(TechDatabase& db, const char* defFile, const char* dataFile, int positionMatch,
                 bool useIndex, bool loadToMemory, bool storedDictionary) {
    if ((!storedDictionary && !findFile(defFile, db.defPath)) || !findFile(dataFile, db.dataPath))
        return TECH_E_FILENOTFOUND;
    if (storedDictionary && !readStoredDictionary(db)) return TECH_E_INITDB;
    db.syntax = PcodeSyntax();
    db.syntax.setPositionMatch(positionMatch != 0);
    if (!initRecordDatabase(db, loadToMemory, useIndex))
        return VK_FAIL(TECH_E_INITDB, kTechDatabaseSource,
                       "PTech: Can't initialize QBase database.");
    return 0;
}

} // namespace

TechDatabase* Tech_GetObject(int hTech) {
    if (hTech == 0) return nullptr;
    TechDatabase* db = databases().get(hTech);
    return db && db->tag == kTechTag ? db : nullptr;
}

TechDatabase* guardTech(int hTech, const char* operation, const char* source, GuardWording wording,
                        bool checkBlocked) {
    TechDatabase* db = Tech_GetObject(hTech);
    if (!db) {
        const char* text =
            wording == GuardWording::Tight
                ? "PTech: Technical database with this handler is not found.%s() : TechDb=%i"
                : "PTech: Technical database with this handler is not found. %s() : TechDb=%i";
        VK_FAIL(0, source, text, operation, hTech);
        return nullptr;
    }
    if (checkBlocked && db->blockCount != 0) {
        VK_FAIL(0, source, "PTech: QBase DB handler blocked by Tech_GetDbHandle(). %s()",
                operation);
        return nullptr;
    }
    return db;
}

bool readClassAndKey(const TechDatabase& db, char* rec, char* classId, char* key) {
    return qbgetID(db.dbHandle, asRecord(rec), classId, key) == 0 &&
           qbobjIDtosz(db.dbHandle, key, key) != nullptr;
}

} // namespace velkora::tech

using namespace velkora::tech;

namespace {

// Opens a catalogue into a new handle for Tech_OpenDb and Tech_OpenStoredDb.
int openHandle(int* phTech, const char* defFile, const char* dataFile, int positionMatch,
               bool useIndex, bool loadToMemory, bool storedDictionary) {
    if (!phTech)
        return VK_FAIL(TECH_E_NULLHANDLEPTR, kTechDatabaseSource,
                       "PTech: Pointer to technical database handler can't be NULL.");
    *phTech = 0;
    std::unique_ptr<TechDatabase> object(new (std::nothrow) TechDatabase);
    TechDatabase* registered = object.get();
    const int handle = object ? databases().add(std::move(object)) : 0;
    if (handle == 0) // no memory, or no free handle (the table dropped the object)
        return VK_FAIL(TECH_E_NOMEMORY, kTechDatabaseSource,
                       "PProj: Cannot allocate memory for instance of PTech");
    TechDatabase& db = *registered;
    db.handle = handle;
    const int result = openDatabase(db, defFile, dataFile, positionMatch, useIndex, loadToMemory,
                                    storedDictionary);
    if (result != 0) {
        destroy(db);
        return result;
    }
    *phTech = db.handle;
    return 0;
}

} // namespace

int Tech_OpenDb(int* phTech, const char* defFile, const char* dataFile, int positionMatch,
                bool useIndex, bool loadToMemory, int /*reserved*/) {
    return openHandle(phTech, defFile, dataFile, positionMatch, useIndex, loadToMemory, false);
}

int Tech_OpenStoredDb(int* phTech, const char* dataFile, int positionMatch, bool useIndex,
                      bool loadToMemory) {
    return openHandle(phTech, nullptr, dataFile, positionMatch, useIndex, loadToMemory, true);
}

int Tech_CloseDb(int hTech) {
    TechDatabase* db =
        guardTech(hTech, "Tech_CloseDb", kTechDatabaseSource, GuardWording::Spaced, false);
    if (!db) return TECH_E_NOTFOUND;
    destroy(*db);
    return 0;
}

int Tech_ExistsDb(int hTech) {
    return Tech_GetObject(hTech) ? 1 : 0;
}

short Tech_GetDbHandle(int hTech) {
    TechDatabase* db =
        guardTech(hTech, "Tech_GetDbHandle", kTechDatabaseSource, GuardWording::Tight, false);
    if (!db) return 0;
    ++db->blockCount;
    return db->dbHandle;
}

int Tech_ReleaseDbHandle(int hTech) {
    TechDatabase* db =
        guardTech(hTech, "Tech_ReleaseDbHandle", kTechDatabaseSource, GuardWording::Tight, false);
    if (db) --db->blockCount;
    return 0;
}
