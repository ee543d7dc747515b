#pragma once
// The record database engine (QBase): databases of records described by a
// data dictionary (Dictionary.h), kept in memory or in record files
// (RecordFile.h).
//
// Records. A record has a key, made of a class (1 to 3 characters, the
// dictionary's class length) and an object ID, numbered attributes (arrays of
// elements whose type the dictionary gives) and an optional attachment block
// of opaque bytes. IDs are either 32-bit integers (ID type -4; callers pass a
// pointer to an int32_t) or fixed-length texts (callers pass a NUL-terminated
// text; it is padded with blanks to the dictionary's ID length, and trailing
// blanks beyond that length are ignored). Records are ordered by ID
// (numerically, or bytewise for texts), then by class.
//
// Object-ID scope 0: an ID names one record whatever its class; saving a
// record replaces a stored record of the same ID and another class. Scope 1:
// an ID is unique only within its class.
//
// Handles. Databases, record files and dictionaries are named by 16-bit
// handles (QBHANDLE, never 0); functions that issue one return a negative
// QB_E_ code on failure. A record (QBREC) is a copy in the caller's hands:
// nothing a record function does changes the database until the record is
// saved, and every record returned must be given back with qbreleaserec.
// Attribute values and attachment blocks returned without a caller's buffer
// are copies the caller frees with qbreleaseatt / qbreleaseahm.
//
// Results. Functions returning int give 0 when done and a negative QB_E_
// code otherwise. Faults (bad handles and arguments, file errors, damaged
// files) are reported through PDebug with source "ServiceLib/QBase" or
// "ServiceLib/RecordFile"; a record or attribute that is simply absent is
// not a fault and gives null or QB_E_NOTFOUND without a report.
//
// The cursor. Each database remembers the record that its last navigation or
// find call returned. Navigation given a null record goes on from there, and
// neither saving, deleting nor qbsetID moves it, so a caller can walk a
// database while writing into it. Navigation given a record starts from that
// record's key, whether the record is stored, unsaved or already deleted.
#include <cstdint>
#include <memory>

namespace velkora::qbase {
class Dictionary;
}
struct QbRecord;
using QBREC = QbRecord*;
using QBHANDLE = int16_t;

// ID types of ddq_getIDinfo.
constexpr int16_t QB_IDTYPE_DWORD = -4;
constexpr int16_t QB_IDTYPE_TEXT = 1;

// Buffer sizes that always suffice: a class with its terminator, an ID with
// its terminator (qbgetID, qbobjIDtosz).
constexpr int QB_CLASSBUF = 4;
constexpr int QB_IDBUF = 1024;

// qbfindrec modes.
constexpr int QB_EQUAL = 0;
constexpr int QB_EQUALORNEXT = 1;

// qbopendatabase create flag; qbopenfile modes.
constexpr int QB_OPEN = 0;
constexpr int QB_CREATE = 1;
constexpr int QB_OPEN_READ = 2;
constexpr int QB_READ = 0;
constexpr int QB_WRITE = 1;

// Result codes.
constexpr int QB_E_HANDLE = -3001;     // unknown or stale handle, or not a live record
constexpr int QB_E_ARGUMENT = -3002;   // null or malformed argument
constexpr int QB_E_ATTRIBUTE = -3003;  // attribute number not declared by the dictionary
constexpr int QB_E_NOTFOUND = -3004;   // no such record (or attachment, or attribute)
constexpr int QB_E_READONLY = -3005;   // database opened for reading only
constexpr int QB_E_NOTOPEN = -3006;    // record file handle not open (qbopenfile)
constexpr int QB_E_BRACKET = -3007;    // qbendquick without a bracket
constexpr int QB_E_FILE = -3008;       // a file cannot be read or written
constexpr int QB_E_FORMAT = -3009;     // not a record file, truncated or damaged
constexpr int QB_E_FOREIGN = -3010;    // record file made with another dictionary
constexpr int QB_E_DICTIONARY = -3011; // dictionary file missing or malformed
constexpr int QB_E_LIMIT = -3012;      // too many open handles, or a value too large
constexpr int QB_E_NOFILE = -3013;     // the record file does not exist
constexpr int QB_E_CLASS = -3014;      // a new record, or a new key, without a class

// ---- Dictionaries -----------------------------------------------------------

// Reads a dictionary file (a path as given, no search). Handle or QB_E_.
QBHANDLE ddq_opendatabase(const char* path);
int ddq_releasedatabase(QBHANDLE ddq);
// The key description; each output may be null: ID type (-4 or 1), object-ID
// scope (0 or 1), class-ID length, object-ID length (4 for 32-bit IDs).
int ddq_getIDinfo(QBHANDLE ddq, int16_t* idType, int16_t* scope, int16_t* classLength,
                  int16_t* idLength);

// ---- Databases --------------------------------------------------------------

// Opens a database described by the dictionary file `ddqPath`:
//  - `dataPath` null: a new, empty database in memory (create flag ignored);
//  - create QB_OPEN: the existing record file, for reading and writing in
//    place when it can be written, else for reading;
//  - create QB_OPEN_READ: the existing record file, for reading only;
//  - create QB_CREATE: a new record file that replaces `dataPath` when the
//    database is closed; until then the previous file stays as it was.
// Handle, or QB_E_NOFILE, QB_E_FORMAT, QB_E_FOREIGN, QB_E_FILE,
// QB_E_DICTIONARY, QB_E_LIMIT (the file faults are reported).
QBHANDLE qbopendatabase(const char* ddqPath, const char* dataPath, int create);
// The same with a dictionary already read, such as the one a record file
// carries (RecordFile::readDictionary); QB_E_DICTIONARY when it is null.
QBHANDLE qbopendatabase(std::shared_ptr<const velkora::qbase::Dictionary> dictionary,
                        const char* dataPath, int create);
// Ends open brackets (keeping their writes) and closes; for a new record
// file this is where it is written whole and renamed into place. After a
// fault (qberror) the pending writes are dropped instead and a new file
// never replaces the old one. 0 only when everything is safely stored.
int qbclosedatabase(QBHANDLE db);
// Closes dropping what is pending: writes of open brackets are rolled back
// and a new record file never replaces the old one. 0 or QB_E_HANDLE.
int qbdiscarddatabase(QBHANDLE db);
// The dictionary of a database, valid while it is open (do not release it).
QBHANDLE qbgetddq(QBHANDLE db);
// The first fault a database met since it was opened (a damaged record read
// during a walk ends the walk with null), or 0.
int qberror(QBHANDLE db);

// Record files bound to a dictionary and opened around each access: the file
// handle is a database handle while it is open.
QBHANDLE ddq_initfile(QBHANDLE ddq, const char* path);
int qbopenfile(QBHANDLE file, int mode); // QB_READ or QB_WRITE; reopens if open
int qbclosefile(QBHANDLE file);          // as qbclosedatabase; harmless when closed
int qbreleasefile(QBHANDLE file);        // closes and frees the handle

// Brackets around bulk reading or writing; they nest. For a record file the
// outermost bracket is one transaction.
int qbbeginquickread(QBHANDLE db);
int qbbeginquickupdate(QBHANDLE db);
int qbendquick(QBHANDLE db);

// ---- Records ----------------------------------------------------------------

// Navigation in key order (any class), null at the end; `rec` (or the
// cursor, when null) is not consumed.
QBREC qbfirstrec(QBHANDLE db);
QBREC qbnextrec(QBHANDLE db, QBREC rec);
QBREC qbprevrec(QBHANDLE db, QBREC rec);
// The same within one class: the class given, or that of `rec`, or that of
// the cursor's record when `rec` is null.
QBREC qbfirstmember(QBHANDLE db, const char* cls);
QBREC qbnextmember(QBHANDLE db, QBREC rec);
QBREC qbprevmember(QBHANDLE db, QBREC rec);

// QB_EQUAL: the record with this ID (and this class, when `cls` is neither
// null nor empty; in scope 1 a look-up without class gives the first class
// stored under the ID). QB_EQUALORNEXT: that record or the next one in key
// order, any class. Null when there is none.
QBREC qbfindrec(QBHANDLE db, const char* cls, const void* id, int mode);
// A new, unsaved record with no attributes and no attachment.
QBREC qbcreaterec(QBHANDLE db, const char* cls, const void* id);
// Stores the record under its key; `rec` may come from another database of
// a dictionary with the same name. The attachment stored under the key
// stays (in scope 0 also that of a record of the same ID and another class,
// which the save replaces; none for a new record); qbsaverecwithahm stores
// `block` as the attachment instead (length 1 or more). Neither moves the
// cursor.
int qbsaverec(QBHANDLE db, QBREC rec);
int qbsaverecwithahm(QBHANDLE db, QBREC rec, const void* block, int32_t length);
// Copies every record of `from`, in key order, into `to` as qbsaverecwithahm
// (qbsaverec for a record without attachment) would one record at a time,
// sharing the stored blocks instead of copying them through record copies.
// A record that cannot be stored is passed over; a walk ends early at a
// record that cannot be read (qberror of `from`). Returns the number of
// records passed over, or a negative code when either handle is unusable.
// When `to` keeps one record an ID (object-ID scope 0), a `from` holding two
// records under one ID is refused with QB_E_FORMAT (and qberror of `from`)
// after the records before them were copied. `from`'s cursor ends on the
// last record copied.
int qbcopyrecords(QBHANDLE from, QBHANDLE to);
// Deletes the stored record (class null or empty: the first under the ID).
int qbdeleterec(QBHANDLE db, const char* cls, const void* id);
void qbreleaserec(QBREC rec);

// The class (QB_CLASSBUF bytes, terminated) and ID of a record: 4 bytes of
// the integer, or the padded text and a terminator (QB_IDBUF bytes). Either
// buffer may be null.
int qbgetID(QBHANDLE db, QBREC rec, char* cls, void* id);
// Gives the record another class and/or ID (null keeps it); saving it then
// stores it under the new key and leaves the old record stored.
int qbsetID(QBHANDLE db, QBREC rec, const char* cls, const void* id);
// The ID from qbgetID as text: the integer in decimal, or the text without
// its padding blanks. `text` may be `id` itself (QB_IDBUF bytes). Returns
// `text`, or null for a bad handle.
char* qbobjIDtosz(QBHANDLE db, const void* id, char* text);

// ---- Attachment blocks ------------------------------------------------------

// A copy of the record's attachment (as fetched, or as last saved with it)
// and its length; null and length 0 when it has none.
void* qbgetahm(QBHANDLE db, QBREC rec, int32_t* length);
void qbreleaseahm(void* block);
// Removes the stored record's attachment (and the record copy's).
int qbdeleteahm(QBHANDLE db, QBREC rec);

// ---- Attributes -------------------------------------------------------------
// Attribute numbers run from 0 to 32767. Counts are in elements. With a
// buffer, as many whole elements as `size` bytes hold are copied, the count
// receives the number copied and the buffer is returned; a text attribute
// is always terminated in the buffer (at most size - 1 characters). Without
// a buffer the whole value is returned as a copy to free with qbreleaseatt
// (a text copy is terminated) and the count receives the stored count.
// Absent record or attribute: null and count 0.

void* qbfindatt(QBHANDLE db, const char* cls, const void* id, int attribute, int16_t* count,
                void* buffer, int size);
void* qbcopyatt(QBHANDLE db, QBREC rec, int attribute, int16_t* count, void* buffer, int size);
// The record's attributes in ascending number: the first, then each call the
// next; null with count 0 after the last.
void* qbcopyfirstatt(QBHANDLE db, QBREC rec, int16_t* attribute, int16_t* count, void* buffer,
                     int size);
void* qbcopynextatt(QBHANDLE db, QBREC rec, int16_t* attribute, int16_t* count, void* buffer,
                    int size);
void qbreleaseatt(void* value);
// A text attribute widened from the Windows code page `codePage` (874,
// 1250-1258, 932, 936, 949, 950, 65001). The engine takes the code page
// itself rather than a character-set number, which could not tell 932 from
// 950. With a buffer, at most size - 1 wide characters and a terminator are
// written and the buffer is returned; without one, a terminated copy to free
// with qbreleaseatt. Null when absent, not text, or the code page is unknown.
wchar_t* qbcopywsz(QBHANDLE db, QBREC rec, int attribute, wchar_t* buffer, int size, int codePage);

// Sets an attribute of the record copy to `count` elements (1 to 32767) at
// `data`; the caller saves the record after. `*rec` stays the same record.
int qbinsertatt(QBHANDLE db, QBREC* rec, int attribute, const void* data, int count);
// Removes an attribute from the record copy.
int qbremoveatt(QBHANDLE db, QBREC rec, int attribute);
// Set or delete an attribute of a stored record directly (class null or
// empty: the first record under the ID).
int qbsaveatt(QBHANDLE db, const char* cls, const void* id, int attribute, const void* data,
              int count);
int qbdeleteatt(QBHANDLE db, const char* cls, const void* id, int attribute);
