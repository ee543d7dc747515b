#pragma once
// Record files: SQLite 3 databases that users can inspect with the sqlite3
// shell. Layout (format version 1):
//
//   PRAGMA application_id = 0x564B5244 ("VKRD"); PRAGMA user_version = 1;
//   PRAGMA page_size = 16384 for new files (files of any page size open);
//   TABLE dictionary(name TEXT, source TEXT)  -- one row: the dictionary
//                                              -- the file was made with
//   TABLE records(id, class TEXT, attributes BLOB, attachment BLOB,
//                 PRIMARY KEY(id, class)) WITHOUT ROWID
//
// `id` is an INTEGER for 32-bit IDs and a BLOB of the padded text for text
// IDs; `attributes` is the packed attribute block (AttributeBlock.h).
//
// A file opened as it is takes writes in place, each bracket (or each write
// outside one) one SQLite transaction under the file's write lock. A file
// created anew is written to a temporary file beside its target and renamed
// over it only when it is closed whole, so a failed or interrupted save never
// touches the previous file. How the two keep journals and replaced files
// apart: RecordFileReplace.h.
#include "Platform/TemporaryFile.h"
#include "ServiceLib/Dictionary.h"
#include "ServiceLib/RecordStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace velkora::qbase {

class RecordFile : public RecordStore {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr int kApplicationId = 0x564B5244;

    // Opens an existing record file made with `dictionary` (read-only when
    // `write` is false or the file cannot be written). Returns 0, or
    // QB_E_NOFILE, QB_E_FORMAT (not a record file, truncated, damaged),
    // QB_E_FOREIGN (made with another dictionary) or QB_E_FILE, with `why`
    // saying what is wrong.
    static int open(const std::string& path, std::shared_ptr<const Dictionary> dictionary,
                    bool write, std::unique_ptr<RecordFile>& out, std::string& why);

    // Starts a new record file that replaces `path` when it is closed.
    static int create(const std::string& path, std::shared_ptr<const Dictionary> dictionary,
                      std::unique_ptr<RecordFile>& out, std::string& why);

    // The dictionary a record file was made with (name and source text),
    // after the same checks as open().
    static int readDictionary(const std::string& path, std::string& name, std::string& source,
                              std::string& why);

    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool writable() const { return writable_; }
    const std::string& path() const { return path_; }

    int seek(const Seek& seek, StoredRecord& out) override;
    int get(const KeyView& key, StoredRecord& out) override;
    int getAttributes(const KeyView& key, Bytes& out) override;
    int put(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
            bool uniqueId) override;
    int erase(const RecordKey& key) override;
    int walk(const Visitor& visit) override;
    int begin(bool update) override;
    int commit() override;
    int close(bool keep) override;

    // SQLite's own check of the file ("ok" when sound).
    std::string integrityCheck();

private:
    class Statement;
    enum SeekFrom { FromEdge, After, AtOrAfter };

    RecordFile(std::string path, std::shared_ptr<const Dictionary> dictionary);
    // open() for a given dictionary, or for any when `dictionary` is null;
    // `name` and `source` receive the dictionary the file was made with.
    static int openFile(const std::string& path, std::shared_ptr<const Dictionary> dictionary,
                        bool write, std::unique_ptr<RecordFile>& out, std::string& why,
                        std::string& name, std::string& source);

    // One attempt at opening the file at path_; the checks of open().
    int connect(bool write, std::string& why, std::string& name, std::string& source);
    void configure();
    int checkHeader(std::string& why);
    int checkSchema(std::string& why);
    sqlite3_file* sqliteFile() const;
    // Whether a read-only open failed on a journal a writer left when it
    // stopped, and the roll-back that a connection that may write does.
    bool hasLeftJournal() const;
    static bool rollBackLeftJournal(const std::string& path);
    // Whether the opened file has been renamed away or removed since.
    bool moved() const;
    // A write transaction on the file now at the path (opened again when the
    // one opened before was replaced).
    int beginWrite();
    int reopen();
    // Runs `write` in the open transaction, or in one of its own.
    template <class Write> int writeOnce(Write write);
    int putRecord(const RecordKey& key, const Bytes& attributes, const Bytes* attachment,
                  bool uniqueId);
    int eraseRecord(const RecordKey& key);

    int fail(int code, const std::string& what);
    int execute(const char* sql);
    Statement& prepared(std::unique_ptr<Statement>& slot, const std::string& sql);
    Statement& getStatement();
    Statement& seekStatement(bool forward, SeekFrom from, bool byClass);
    void bindKey(Statement& statement, int first, const KeyView& key, bool copy);
    // Deletes the records of key's ID and another class; `carried` receives
    // the attachment of one of them.
    int replaceOtherClasses(const RecordKey& key, Bytes* carried);
    int readRow(Statement& statement, int firstColumn, StoredRecord& out);
    // The attribute block in `column` of the current row, checked.
    int readAttributes(sqlite3_stmt* stmt, int column, std::string_view id, Bytes& out);
    int step(Statement& statement, StoredRecord& out, int firstColumn);
    void endStream();
    void finalizeAll();

    std::string path_;
    platform::TemporaryFile temp_; // open while a new file is being written
    bool writingNew() const { return temp_.fd() >= 0; }
    std::shared_ptr<const Dictionary> dictionary_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool inTransaction_ = false;

    std::unique_ptr<Statement> get_, getAttributes_, putNew_, putKeep_, putWith_, erase_,
        findOthers_, eraseOthers_;
    std::string highestId_; // of a new file: the highest ID written so far
    std::unique_ptr<Statement> seeks_[12];

    // The running walk: its statement, class and the key it returned last.
    Statement* stream_ = nullptr;
    bool streamForward_ = true;
    std::string streamClass_;
    bool streamByClass_ = false;
    RecordKey streamLast_;
};

} // namespace velkora::qbase
