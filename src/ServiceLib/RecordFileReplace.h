#pragma once
// Putting a new record file in the place of an old one.
//
// SQLite pairs a database with its rollback journal by name
// ("<file>-journal"), not by the file itself, and files are replaced by
// renaming a new one over the name. A journal that a writer of the old file
// left when it died would otherwise be taken by the next opener of the new
// file as its own and "rolled back" into it. Three rules keep every journal
// with the file it belongs to:
//  - a writer in place writes only under the file's write lock, and only while
//    the file is still at its name (checked once the lock is held; a file
//    replaced since it was opened is opened again first: RecordFile.cpp);
//  - a replacement (below) first takes the same lock on the file at the name,
//    which makes SQLite roll a journal left by a dead writer back into that
//    file, and renames only while that file is still at the name; where no
//    file is at the name, it removes a journal left there and renames only if
//    still no file is there;
//  - a connection to a file that was renamed away never takes the journal
//    under its old name as its own (RecordFileVfs.h).
#include "Platform/TemporaryFile.h"

#include <string>

namespace velkora::qbase {

// Renames the finished temporary `file` over `path` by the rules above. False
// with `why` saying what failed; the file at `path` is then untouched.
bool replaceRecordFile(platform::TemporaryFile& file, const std::string& path, std::string& why);

} // namespace velkora::qbase
