#include "ServiceLib/RecordFile.h"

#include "PLib/Report.h"
#include "ServiceLib/AttributeBlock.h"
#include "ServiceLib/QBase.h"
#include "ServiceLib/RecordFileReplace.h"
#include "ServiceLib/RecordFileVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velkora::qbase {
namespace {

constexpr const char* kSource = "ServiceLib/RecordFile";
constexpr const char* kColumns = "SELECT id, class, attributes, attachment FROM records";
// A database handle is used by one thread at a time, so SQLite need not
// lock its connection around every call.
constexpr int kOpenFlags = SQLITE_OPEN_NOMUTEX;
// Pages kept in memory per open file, up to 64 MiB: look-ups in a catalogue
// come back to the same pages, which then cost no read from the system.
constexpr const char* kCacheSize = "PRAGMA cache_size = -65536";
constexpr const char* kWalkCacheSize = "PRAGMA cache_size = -2048";
// How long a write waits for another process's transaction on the file.
constexpr int kBusyMilliseconds = 10000;
// How often an open or a write starts again on finding that the file was
// replaced by another process meanwhile.
constexpr int kReplacedAttempts = 20;
// New files are made of 16 KiB pages: records of a few hundred bytes with
// attachments of a few KiB fill fewer, shallower pages than at SQLite's
// default of 4 KiB, so a file is written and walked with less work.
constexpr int kPageSize = 16384;

// The tables of a record file, as made and as required when opened.
struct Table {
    const char* name;
    const char* sql;
};
constexpr Table kTables[] = {
    {"dictionary", "CREATE TABLE dictionary(name TEXT NOT NULL, source TEXT NOT NULL)"},
    {"records", "CREATE TABLE records(id NOT NULL, class TEXT NOT NULL, attributes BLOB NOT NULL,"
                " attachment BLOB, PRIMARY KEY(id, class)) WITHOUT ROWID"},
};

int codeOf(int sqliteCode) {
    const int primary = sqliteCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? QB_E_FORMAT : QB_E_FILE;
}

} // namespace

// One prepared statement, reset after every use.
class RecordFile::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        ok_ = sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) ==
              SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return stmt_; }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

RecordFile::RecordFile(std::string path, std::shared_ptr<const Dictionary> dictionary)
    : path_(std::move(path)), dictionary_(std::move(dictionary)) {}

RecordFile::~RecordFile() {
    finalizeAll();
    if (db_) sqlite3_close_v2(db_); // a new file not put in place goes with temp_
}

int RecordFile::fail(int code, const std::string& what) {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : "";
    return VK_FAIL(code, kSource, "QBase: %s (%s) : filename = \"%s\"", what.c_str(),
                   detail.c_str(), path_.c_str());
}

int RecordFile::execute(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : fail(codeOf(rc), std::string("cannot run ") + sql);
}

int RecordFile::open(const std::string& path, std::shared_ptr<const Dictionary> dictionary,
                     bool write, std::unique_ptr<RecordFile>& out, std::string& why) {
    std::string name, source;
    return openFile(path, std::move(dictionary), write, out, why, name, source);
}

int RecordFile::openFile(const std::string& path, std::shared_ptr<const Dictionary> dictionary,
                         bool write, std::unique_ptr<RecordFile>& out, std::string& why,
                         std::string& name, std::string& source) {
    // A file replaced by another process while it is opened is opened again,
    // so the open reads the old file or the new one, each whole.
    bool journalRolledBack = false;
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<RecordFile> file(new RecordFile(path, dictionary));
        const int rc = file->connect(write, why, name, source);
        if (rc == QB_E_NOFILE) return rc;
        if (rc != 0 && file->hasLeftJournal() && !journalRolledBack) {
            file.reset();
            journalRolledBack = rollBackLeftJournal(path);
            if (journalRolledBack) continue;
        }
        const bool replaced = file->db_ && file->moved();
        if (!replaced) {
            if (rc == 0) out = std::move(file);
            return rc;
        }
        if (attempt == kReplacedAttempts) {
            why = "the file keeps being replaced by another process";
            return QB_E_FILE;
        }
    }
}

int RecordFile::connect(bool write, std::string& why, std::string& name, std::string& source) {
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        why = "no such file";
        return QB_E_NOFILE;
    }
    writable_ = write && ::access(path_.c_str(), W_OK) == 0;
    const int flags = kOpenFlags | (writable_ ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, recordFileVfs()) != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "cannot open";
        return QB_E_FILE;
    }
    configure();
    if (const int rc = checkHeader(why); rc != 0) return rc;
    if (const int rc = checkSchema(why); rc != 0) return rc;

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, source FROM dictionary", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        name = text ? reinterpret_cast<const char*>(text) : "";
        text = sqlite3_column_text(stmt, 1);
        source = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    if (name.empty()) {
        why = "the file names no dictionary";
        return QB_E_FORMAT;
    }
    if (dictionary_ && name != dictionary_->name()) {
        why =
            "the file belongs to dictionary \"" + name + "\", not \"" + dictionary_->name() + "\"";
        return QB_E_FOREIGN;
    }
    return 0;
}

void RecordFile::configure() {
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    sqlite3_exec(db_, kCacheSize, nullptr, nullptr, nullptr);
    // Files come from third parties: their schema runs no functions, and
    // neither SQL nor a crafted schema can alter the file behind the engine.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

bool RecordFile::hasLeftJournal() const {
    return db_ && sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK;
}

bool RecordFile::rollBackLeftJournal(const std::string& path) {
    // SQLite rolls the journal back as a connection that may write takes its
    // first lock on the file.
    sqlite3* db = nullptr;
    bool rolledBack = false;
    if (::access(path.c_str(), W_OK) == 0 &&
        sqlite3_open_v2(path.c_str(), &db, kOpenFlags | SQLITE_OPEN_READWRITE, recordFileVfs()) ==
            SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        rolledBack =
            sqlite3_exec(db, "PRAGMA user_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close_v2(db);
    return rolledBack;
}

sqlite3_file* RecordFile::sqliteFile() const {
    sqlite3_file* file = nullptr;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    return file;
}

bool RecordFile::moved() const {
    int moved = 0;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

int RecordFile::checkHeader(std::string& why) {
    // Read from the file SQLite opened, which is not always the one a look
    // at the path finds a moment earlier or later.
    sqlite3_file* file = sqliteFile();
    unsigned char header[100] = {};
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK ||
        file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK ||
        std::memcmp(header, "SQLite format 3", 16) != 0) {
        why = "not a record file";
        return QB_E_FORMAT;
    }
    // Bytes 18 and 19 give the journal the file is written with: 1 is the
    // rollback journal, 2 a write-ahead log, which record files never use.
    if (header[18] != 1 || header[19] != 1) {
        why = "the file is written with a write-ahead log, which record files never use";
        return QB_E_FORMAT;
    }
    // A value read can be no larger than the file that holds it (a writer
    // may store larger ones: the file grows).
    if (!writable_)
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH,
                      static_cast<int>(std::min<sqlite3_int64>(size, INT32_MAX)));

    sqlite3_stmt* stmt = nullptr;
    int damage = SQLITE_OK;
    auto pragma = [&](const char* sql, int64_t& value) {
        value = 0;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        if ((rc & 0xFF) == SQLITE_CORRUPT) damage = rc;
        sqlite3_finalize(stmt);
        return rc == SQLITE_ROW;
    };
    int64_t appId = 0, version = 0, pages = 0, pageSize = 0;
    if (!pragma("PRAGMA application_id", appId) || appId != kApplicationId ||
        !pragma("PRAGMA user_version", version)) {
        why = damage != SQLITE_OK ? "the file is damaged or truncated"
              : hasLeftJournal()  ? "a writer that stopped left its journal, which only a "
                                    "process that may write the file can roll back"
                                  : "not a record file";
        return hasLeftJournal() ? QB_E_FILE : QB_E_FORMAT;
    }
    if (version != kFormatVersion) {
        why = "record file format " + std::to_string(version) + " is not supported";
        return QB_E_FORMAT;
    }
    if (!pragma("PRAGMA page_count", pages) || !pragma("PRAGMA page_size", pageSize) ||
        pages * pageSize > size) {
        why = "the file is truncated";
        return QB_E_FORMAT;
    }
    return 0;
}

int RecordFile::checkSchema(std::string& why) {
    // Exactly the two tables, as this engine makes them: a view, trigger,
    // index or altered table would run queries the engine does not expect
    // (a recursive view never ends).
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", -1,
                                &stmt, nullptr);
    int matched = 0;
    bool other = rc != SQLITE_OK;
    while (!other && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto column = [&](int i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            return std::string_view(text ? reinterpret_cast<const char*>(text) : "");
        };
        const bool expected = matched < 2 && column(0) == "table" &&
                              column(1) == kTables[matched].name &&
                              column(2) == kTables[matched].sql;
        if (expected) ++matched;
        other = !expected;
    }
    sqlite3_finalize(stmt);
    if (!other && rc == SQLITE_DONE && matched == 2) return 0;
    why = (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB
              ? "the file is damaged or truncated"
              : "the file holds other tables or objects than a record file";
    return QB_E_FORMAT;
}

int RecordFile::create(const std::string& path, std::shared_ptr<const Dictionary> dictionary,
                       std::unique_ptr<RecordFile>& out, std::string& why) {
    std::unique_ptr<RecordFile> file(new RecordFile(path, dictionary));
    if (!file->temp_.create(path)) {
        why = std::strerror(errno);
        return QB_E_FILE;
    }
    const std::string& pattern = file->temp_.path();
    file->writable_ = true;
    if (sqlite3_open_v2(pattern.c_str(), &file->db_, kOpenFlags | SQLITE_OPEN_READWRITE,
                        recordFileVfs()) != SQLITE_OK) {
        why = file->db_ ? sqlite3_errmsg(file->db_) : "cannot open";
        return QB_E_FILE;
    }
    const std::string schema =
        "PRAGMA page_size = " + std::to_string(kPageSize) +
        "; PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; PRAGMA locking_mode = EXCLUSIVE;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; BEGIN;" + kTables[0].sql +
        ";" + kTables[1].sql + ";";
    if (sqlite3_exec(file->db_, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(file->db_);
        return QB_E_FILE;
    }
    file->inTransaction_ = true;
    Statement insert(file->db_, "INSERT INTO dictionary VALUES(?1, ?2)");
    sqlite3_bind_text(insert.get(), 1, dictionary->name().c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert.get(), 2, dictionary->source().c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        why = sqlite3_errmsg(file->db_);
        return QB_E_FILE;
    }
    out = std::move(file);
    return 0;
}

int RecordFile::readDictionary(const std::string& path, std::string& name, std::string& source,
                               std::string& why) {
    std::unique_ptr<RecordFile> file;
    return openFile(path, nullptr, false, file, why, name, source);
}

RecordFile::Statement& RecordFile::prepared(std::unique_ptr<Statement>& slot,
                                            const std::string& sql) {
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return *slot;
}

RecordFile::Statement& RecordFile::seekStatement(bool forward, SeekFrom from, bool byClass) {
    const int index = (forward ? 0 : 6) + from * 2 + (byClass ? 1 : 0);
    std::string sql = kColumns;
    std::string where;
    if (from != FromEdge)
        where = std::string("(id, class) ") + (forward ? ">" : "<") +
                (from == AtOrAfter ? "=" : "") + " (?1, ?2)";
    if (byClass) where += std::string(where.empty() ? "" : " AND ") + "class = ?3";
    if (!where.empty()) sql += " WHERE " + where;
    sql += forward ? " ORDER BY id, class" : " ORDER BY id DESC, class DESC";
    return prepared(seeks_[index], sql);
}

void RecordFile::bindKey(Statement& statement, int first, const KeyView& key, bool copy) {
    sqlite3_stmt* stmt = statement.get();
    const auto lifetime = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    if (dictionary_->textIds())
        sqlite3_bind_blob(stmt, first, key.id.data(), static_cast<int>(key.id.size()), lifetime);
    else
        sqlite3_bind_int64(stmt, first, decodeDwordId(key.id));
    sqlite3_bind_text(stmt, first + 1, key.cls.data(), static_cast<int>(key.cls.size()), lifetime);
}

int RecordFile::readRow(Statement& statement, int firstColumn, StoredRecord& out) {
    sqlite3_stmt* stmt = statement.get();
    const Dictionary& d = *dictionary_;
    const int idColumn = firstColumn;
    if (d.textIds()) {
        const int type = sqlite3_column_type(stmt, idColumn);
        const int size = sqlite3_column_bytes(stmt, idColumn);
        if ((type != SQLITE_BLOB && type != SQLITE_TEXT) || size != d.idLength())
            return fail(QB_E_FORMAT, "record with a malformed ID");
        out.key.id.assign(static_cast<const char*>(sqlite3_column_blob(stmt, idColumn)),
                          static_cast<size_t>(size));
    } else {
        const int64_t value = sqlite3_column_int64(stmt, idColumn);
        if (sqlite3_column_type(stmt, idColumn) != SQLITE_INTEGER || value < INT32_MIN ||
            value > INT32_MAX)
            return fail(QB_E_FORMAT, "record with a malformed ID");
        out.key.id = encodeDwordId(static_cast<int32_t>(value));
    }
    const int classBytes = sqlite3_column_bytes(stmt, idColumn + 1);
    if (classBytes < 1 || classBytes > d.classLength())
        return fail(QB_E_FORMAT, "record with a malformed class");
    out.key.cls.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, idColumn + 1)),
                       static_cast<size_t>(classBytes));
    if (const int rc = readAttributes(stmt, idColumn + 2, out.key.id, out.attributes); rc != 0)
        return rc;
    const void* attachment = sqlite3_column_blob(stmt, idColumn + 3);
    out.attachment =
        Bytes::copy(attachment, static_cast<size_t>(sqlite3_column_bytes(stmt, idColumn + 3)));
    return 0;
}

int RecordFile::readAttributes(sqlite3_stmt* stmt, int column, std::string_view id, Bytes& out) {
    const void* attributes = sqlite3_column_blob(stmt, column);
    out = Bytes::copy(attributes, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    const std::string problem = checkAttributes(out, *dictionary_);
    return problem.empty() ? 0
                           : fail(QB_E_FORMAT, "record " + idText(*dictionary_, std::string(id)) +
                                                   ": " + problem);
}

int RecordFile::step(Statement& statement, StoredRecord& out, int firstColumn) {
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return QB_E_NOTFOUND;
    if (rc != SQLITE_ROW) return fail(codeOf(rc), "cannot read records");
    return readRow(statement, firstColumn, out);
}

void RecordFile::endStream() {
    if (stream_) stream_->reset();
    stream_ = nullptr;
}

int RecordFile::seek(const Seek& seek, StoredRecord& out) {
    const bool byClass = seek.cls != nullptr;
    // A step on from the record the running walk returned last goes on with it.
    const bool continues = stream_ && seek.from && !seek.inclusive &&
                           streamForward_ == seek.forward && streamByClass_ == byClass &&
                           (!byClass || streamClass_ == *seek.cls) && streamLast_ == *seek.from;
    if (!continues) {
        endStream();
        const SeekFrom from = !seek.from ? FromEdge : seek.inclusive ? AtOrAfter : After;
        Statement& statement = seekStatement(seek.forward, from, byClass);
        if (!statement.ok()) return fail(QB_E_FORMAT, "cannot read records");
        if (seek.from) bindKey(statement, 1, seek.from->view(), true);
        if (byClass)
            sqlite3_bind_text(statement.get(), 3, seek.cls->data(),
                              static_cast<int>(seek.cls->size()), SQLITE_TRANSIENT);
        stream_ = &statement;
        streamForward_ = seek.forward;
        streamByClass_ = byClass;
        streamClass_ = byClass ? *seek.cls : std::string();
    }
    const int rc = step(*stream_, out, 0);
    if (rc != 0) {
        endStream();
        return rc;
    }
    streamLast_ = out.key;
    return 0;
}

int RecordFile::walk(const Visitor& visit) {
    // One statement from the first record to the last, without the checks
    // that let a walk by single steps go on where it left off. It reads each
    // page once, so a small cache that reuses its pages serves it better
    // than the large one kept for look-ups, which would take memory for
    // every page of the file.
    endStream();
    Statement& statement = seekStatement(true, FromEdge, false);
    if (!statement.ok()) return fail(QB_E_FORMAT, "cannot read records");
    sqlite3_exec(db_, kWalkCacheSize, nullptr, nullptr, nullptr);
    StoredRecord record;
    int rc = 0;
    while ((rc = step(statement, record, 0)) == 0)
        visit(record.key, record.attributes, record.attachment);
    statement.reset();
    sqlite3_exec(db_, kCacheSize, nullptr, nullptr, nullptr);
    return rc == QB_E_NOTFOUND ? 0 : rc;
}

RecordFile::Statement& RecordFile::getStatement() {
    return prepared(get_, std::string(kColumns) + " WHERE id = ?1 AND class = ?2");
}

int RecordFile::get(const KeyView& key, StoredRecord& out) {
    Statement& statement = getStatement();
    if (!statement.ok()) return fail(QB_E_FORMAT, "cannot read records");
    bindKey(statement, 1, key, false);
    const int rc = step(statement, out, 0);
    statement.reset();
    return rc;
}

int RecordFile::getAttributes(const KeyView& key, Bytes& out) {
    // The attribute block alone: no key or attachment is read or copied.
    Statement& statement =
        prepared(getAttributes_, "SELECT attributes FROM records WHERE id = ?1 AND class = ?2");
    if (!statement.ok()) return fail(QB_E_FORMAT, "cannot read records");
    bindKey(statement, 1, key, false);
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW)
        rc = readAttributes(statement.get(), 0, key.id, out);
    else
        rc = rc == SQLITE_DONE ? QB_E_NOTFOUND : fail(codeOf(rc), "cannot read records");
    statement.reset();
    return rc;
}

template <class Write> int RecordFile::writeOnce(Write write) {
    if (writingNew() || inTransaction_) return write();
    if (const int rc = begin(true); rc != 0) return rc;
    const int rc = write();
    inTransaction_ = false;
    if (rc != 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return execute("COMMIT");
}

int RecordFile::put(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
                    bool uniqueId) {
    endStream();
    return writeOnce([&] { return putRecord(key, attributes, attachment, uniqueId); });
}

int RecordFile::putRecord(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
                          bool uniqueId) {
    // A new file written in ascending ID order holds nothing under a new
    // highest ID, so the search for another class can be left out.
    const bool beyondAll = writingNew() && key.id > highestId_;
    Bytes carried;
    if (uniqueId && !beyondAll) {
        const int rc = replaceOtherClasses(key, attachment ? nullptr : &carried);
        if (rc != 0) return rc;
        if (!attachment && !carried.empty()) attachment = &carried;
    }
    // Nothing to replace or keep beyond the highest ID: a plain insert.
    Statement& statement =
        beyondAll    ? prepared(putNew_, "INSERT INTO records VALUES(?1, ?2, ?3, ?4)")
        : attachment ? prepared(putWith_, "INSERT OR REPLACE INTO records VALUES(?1, ?2, ?3, ?4)")
                     : prepared(putKeep_, "INSERT INTO records VALUES(?1, ?2, ?3, NULL)"
                                          " ON CONFLICT(id, class) DO UPDATE SET"
                                          " attributes = excluded.attributes");
    if (!statement.ok()) return fail(QB_E_FILE, "cannot write records");
    sqlite3_stmt* stmt = statement.get();
    bindKey(statement, 1, key.view(), false);
    sqlite3_bind_blob(stmt, 3,
                      attributes.empty() ? static_cast<const void*>("") : attributes.data(),
                      static_cast<int>(attributes.size()), SQLITE_STATIC);
    if (attachment && !attachment->empty())
        sqlite3_bind_blob(stmt, 4, attachment->data(), static_cast<int>(attachment->size()),
                          SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    statement.reset();
    if (rc != SQLITE_DONE) return fail(codeOf(rc), "cannot write a record");
    if (beyondAll) highestId_ = key.id;
    return 0;
}

int RecordFile::replaceOtherClasses(const RecordKey& key, Bytes* carried) {
    Statement& find =
        prepared(findOthers_, "SELECT attachment FROM records WHERE id = ?1 AND class <> ?2");
    Statement& erase = prepared(eraseOthers_, "DELETE FROM records WHERE id = ?1 AND class <> ?2");
    if (!find.ok() || !erase.ok()) return fail(QB_E_FILE, "cannot write records");
    bindKey(find, 1, key.view(), false);
    int rc = sqlite3_step(find.get());
    if (rc == SQLITE_ROW && carried)
        *carried = Bytes::copy(sqlite3_column_blob(find.get(), 0),
                               static_cast<size_t>(sqlite3_column_bytes(find.get(), 0)));
    find.reset();
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) return fail(codeOf(rc), "cannot read records");
    bindKey(erase, 1, key.view(), false);
    rc = sqlite3_step(erase.get());
    erase.reset();
    return rc == SQLITE_DONE ? 0 : fail(codeOf(rc), "cannot delete a record");
}

int RecordFile::erase(const RecordKey& key) {
    endStream();
    return writeOnce([&] { return eraseRecord(key); });
}

int RecordFile::eraseRecord(const RecordKey& key) {
    Statement& statement = prepared(erase_, "DELETE FROM records WHERE id = ?1 AND class = ?2");
    if (!statement.ok()) return fail(QB_E_FILE, "cannot delete records");
    bindKey(statement, 1, key.view(), false);
    const int rc = sqlite3_step(statement.get());
    statement.reset();
    if (rc != SQLITE_DONE) return fail(codeOf(rc), "cannot delete a record");
    return sqlite3_changes(db_) ? 0 : QB_E_NOTFOUND;
}

int RecordFile::begin(bool update) {
    if (writingNew() || inTransaction_) return 0; // a new file is one transaction
    endStream();
    const int rc = update && writable_ ? beginWrite() : execute("BEGIN");
    inTransaction_ = rc == 0;
    return rc;
}

int RecordFile::beginWrite() {
    // Holding the write lock, the file stays at its path until the
    // transaction ends, because whoever replaces it takes that lock first;
    // so a journal this transaction leaves belongs to the file at the path.
    for (int attempt = 1; attempt <= kReplacedAttempts; ++attempt) {
        if (moved())
            if (const int rc = reopen(); rc != 0) return rc;
        if (const int rc = execute("BEGIN IMMEDIATE"); rc != 0) return rc;
        if (!moved()) return 0;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return fail(QB_E_FILE, "the file keeps being replaced by another process");
}

int RecordFile::reopen() {
    // Writes go to the file at the path, never to one renamed away or
    // removed, where they would be lost.
    std::unique_ptr<RecordFile> fresh;
    std::string why, name, source;
    const int rc = openFile(path_, dictionary_, writable_, fresh, why, name, source);
    if (rc != 0 || !fresh->writable_)
        return VK_FAIL(rc != 0 ? rc : QB_E_READONLY, kSource,
                       "QBase: the file was replaced and cannot be opened again (%s) : "
                       "filename = \"%s\"",
                       rc != 0 ? why.c_str() : "it cannot be written", path_.c_str());
    finalizeAll();
    sqlite3_close_v2(db_);
    db_ = std::exchange(fresh->db_, nullptr);
    return 0;
}

int RecordFile::commit() {
    if (writingNew() || !inTransaction_) return 0;
    endStream();
    inTransaction_ = false;
    return execute("COMMIT");
}

int RecordFile::close(bool keep) {
    endStream();
    int rc = 0;
    if (inTransaction_) {
        inTransaction_ = false;
        rc = execute(keep ? "COMMIT" : "ROLLBACK");
    }
    finalizeAll();
    if (sqlite3_close_v2(db_) != SQLITE_OK && rc == 0) rc = fail(QB_E_FILE, "cannot close");
    db_ = nullptr;
    if (!writingNew() || rc != 0 || !keep) return rc; // the destructor drops a new file
    std::string why;
    if (!replaceRecordFile(temp_, path_, why))
        return VK_FAIL(QB_E_FILE, kSource,
                       "QBase: cannot replace the file (%s) : filename = \"%s\"", why.c_str(),
                       path_.c_str());
    return 0;
}

std::string RecordFile::integrityCheck() {
    endStream();
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!result.empty()) result += "; ";
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
    else
        result = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return result;
}

void RecordFile::finalizeAll() {
    stream_ = nullptr;
    get_.reset();
    getAttributes_.reset();
    putNew_.reset();
    putKeep_.reset();
    putWith_.reset();
    erase_.reset();
    findOthers_.reset();
    eraseOthers_.reset();
    for (auto& statement : seeks_)
        statement.reset();
}

} // namespace velkora::qbase
