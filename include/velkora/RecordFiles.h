#ifndef VELKORA_RECORD_FILES_H
#define VELKORA_RECORD_FILES_H
/// @file
/// Looking into record files, whatever made them: project files, catalogues
/// and text tables. Each file carries the data dictionary it was made with,
/// and is read with that dictionary here; records come in key order with
/// their attributes as text, for listing and checking files.
///
/// Functions that can fail return false (or null) and set `error` to one line
/// saying why (a missing file, one that is no record file, a damaged file);
/// they keep no state beyond the reader they return.
#include "velkora/Export.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velkora {

/// What a record file's dictionary says of its records' keys.
struct RecordFileDictionary {
    std::string name;     ///< the dictionary's name, e.g. "VelkoraProject"
    bool textIds = false; ///< IDs are fixed-length texts, else 32-bit integers
    int idLength = 0;     ///< bytes of a text ID (4 for integers)
    int classLength = 0;  ///< characters of a class ID, 1 to 3
    int scope = 0;        ///< 0: an ID names one record whatever its class; 1: one of its class
};

/// Reads the dictionary the record file `path` carries.
VELKORA_API bool readRecordFileDictionary(const std::string& path, RecordFileDictionary& dictionary,
                                          std::string& error);

/// One attribute of a record.
struct RecordFileAttribute {
    int number = 0;   ///< the attribute's number
    std::string type; ///< the element type as the dictionary names it: "int16", "text", "bytes 8"
    int count = 0;    ///< elements
    /// A text attribute: one value, the text in double quotes with `"`, `\`
    /// and every byte that is not printable ASCII escaped (`\xNN`). Others: one
    /// value an element, numbers in the C locale, blocks as hexadecimal digits.
    std::vector<std::string> values;
};

/// One record.
struct RecordFileRecord {
    std::string classId; ///< class of the record
    std::string id;      ///< an integer ID in decimal, a text ID as its text
    std::vector<RecordFileAttribute> attributes; ///< by ascending number
    size_t attachmentSize = 0;                   ///< bytes of the attachment block
};

/// A record file open for reading with its own dictionary, closed when the
/// reader goes. Obtained from open(); the caller owns it.
class VELKORA_API RecordFileReader {
public:
    /// The reader of the record file `path`, or null with `error`.
    static std::unique_ptr<RecordFileReader> open(const std::string& path, std::string& error);

    virtual ~RecordFileReader() = default;

    /// The dictionary the file carries.
    virtual const RecordFileDictionary& dictionary() const = 0;

    /// The next record in key order (ID, then class), the first on the first
    /// call: true with `record` filled; false after the last record or at a
    /// damaged one, which damaged() then tells.
    virtual bool next(RecordFileRecord& record) = 0;
    /// True when next() stopped at a damaged record.
    virtual bool damaged() const = 0;

    /// What SQLite's integrity check of the file finds, one problem an entry;
    /// none for a sound file.
    virtual std::vector<std::string> integrityProblems() = 0;

protected:
    /// Made by open() only.
    RecordFileReader() = default;
    /// Copied by implementations only.
    RecordFileReader(const RecordFileReader&) = default;
    /// Copied by implementations only.
    RecordFileReader& operator=(const RecordFileReader&) = default;
};

} // namespace velkora

#endif // VELKORA_RECORD_FILES_H
