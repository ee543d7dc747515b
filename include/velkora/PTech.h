#ifndef VELKORA_PTECH_H
#define VELKORA_PTECH_H
/// @file
/// The technical database: read-only product catalogues of records keyed by
/// class and product code. Open a catalogue with Tech_OpenDb, walk or look up
/// its records, and read their attributes; keys may be product-code patterns
/// with wild cards, resolved through an attribute index (the "ndx" file beside
/// the catalogue).
///
/// Functions return 0 or a count on success and a negative code on failure,
/// after reporting through PDebug; record handles returned here belong to the
/// caller and go back with Tech_ReleaseRec. Strings from Tech_GetStringAtt
/// live in a ring that later calls overwrite.
#include "velkora/Export.h"
#include "velkora/PVector.h"

/// The caller's list of record handles (Tech_GetAllRecs appends to it).
using QBRECLIST = Pvector<char*, 32>;

/// @{
/// @name Error codes
/// @{
constexpr int TECH_E_NOMEMORY = -1;         ///< the database object cannot be allocated
constexpr int TECH_E_NOTFOUND = -1000;      ///< no technical database with this handle
constexpr int TECH_E_FILENOTFOUND = -1002;  ///< a file not found, or the index not writable
constexpr int TECH_E_NULLHANDLEPTR = -1061; ///< null pointer for the handle
constexpr int TECH_E_INITDB = -1063;        ///< the catalogue cannot be opened or is damaged
constexpr int TECH_E_SEPARATORS = -1081;    ///< separator set too long, or buffer too small
constexpr int TECH_E_WILDCARDS = -1082;     ///< wild-card set too long, or buffer too small
constexpr int TECH_E_KEYSIZE = -1090;       ///< the key does not fit the caller's buffer
/// @}
/// @}

/// Opens the catalogue `dataFile` of the dictionary `defFile` (both found
/// by the path search: an absolute path as given, else the current
/// directory, the program's directory and VELKORA_PATH) and stores its
/// handle in *phTech. `positionMatch` non-zero makes a wild card stand for
/// exactly one character (else for a whole field between separators);
/// `useIndex` loads the attribute index (the "ndx" file beside the
/// catalogue), building it when it is missing or older than the catalogue;
/// `loadToMemory` copies every record into memory and closes the file.
/// 0, or TECH_E_NULLHANDLEPTR, TECH_E_NOMEMORY, TECH_E_FILENOTFOUND,
/// TECH_E_INITDB (with 0 stored). Close with Tech_CloseDb.
VELKORA_API int Tech_OpenDb(int* phTech, const char* defFile, const char* dataFile,
                            int positionMatch, bool useIndex, bool loadToMemory, int reserved);
/// Closes the catalogue and frees its handle: 0, or TECH_E_NOTFOUND.
VELKORA_API int Tech_CloseDb(int hTech);
/// 1 when hTech is an open technical database, else 0; reports nothing.
VELKORA_API int Tech_ExistsDb(int hTech);
/// Lends the record database handle (0 for an unknown handle). While it is
/// lent, the other functions refuse the catalogue (reported) until
/// Tech_ReleaseDbHandle.
VELKORA_API short Tech_GetDbHandle(int hTech);
/// Takes a lent handle back; 0.
VELKORA_API int Tech_ReleaseDbHandle(int hTech);

/// @{
/// Navigation in key order (then class): the first record, the record after
/// or before `rec`. A null `rec` goes on from the record the database's last
/// navigation or find returned. Each result is a record handle the caller
/// gives back with Tech_ReleaseRec; null at the end, for an unknown or lent
/// handle (reported).
VELKORA_API char* Tech_FirstRec(int hTech);
VELKORA_API char* Tech_NextRec(int hTech, char* rec);
VELKORA_API char* Tech_PrevRec(int hTech, char* rec);
/// @}
/// Gives back a record handle. Returns `rec` itself, which is no longer
/// valid.
VELKORA_API char* Tech_ReleaseRec(char* rec);
/// @{
/// Navigation among the records of class `classId` (null: none), as above.
VELKORA_API char* Tech_FirstMember(int hTech, const char* classId);
VELKORA_API char* Tech_NextMember(int hTech, char* rec);
VELKORA_API char* Tech_PrevMember(int hTech, char* rec);
/// @}
/// The record of class `classId` with key `key` (a stored key, not a
/// pattern); null when there is none. Released with Tech_ReleaseRec.
VELKORA_API char* Tech_EqualRec(int hTech, const char* classId, const char* key);
/// The record with that class and key, or else the next one in order.
VELKORA_API char* Tech_EqualOrNextRec(int hTech, const char* classId, const char* key);
/// @{
/// The record after (before) the one stored under exactly this class and
/// key; null when that record does not exist.
VELKORA_API char* Tech_NextRec(int hTech, const char* classId, const char* key);
VELKORA_API char* Tech_PrevRec(int hTech, const char* classId, const char* key);
/// @}
/// Appends to `list` the records of class `classId` (null: every class)
/// whose key matches the product code `pcode` (null: every record), in
/// order. The handles belong to the caller (each given back with
/// Tech_ReleaseRec). Returns the list's count (0, reported, for a null list,
/// an unknown or lent handle, or when the list cannot grow).
VELKORA_API int Tech_GetAllRecs(int hTech, const char* classId, const char* pcode, QBRECLIST* list);
/// Tech_GetAllRecs for every key of the class.
VELKORA_API int Tech_GetAllRecs(int hTech, const char* classId, QBRECLIST* list);
/// The class (4 bytes, terminated; `classId` may be null) and the key (into
/// `key` of `keySize` bytes, when given) of a record: 0; -3002 when the
/// record cannot be read; TECH_E_KEYSIZE when the key does not fit; 0 for
/// an unknown or lent handle (reported).
VELKORA_API int Tech_GetClassID(int hTech, char* rec, char* classId, char* key, int keySize);

/// @{
/// Attribute `attId` of the record with `classId` and `key`, or of the
/// record handle `rec`. The key may be a product code: with an attribute
/// index the pattern record that holds the attribute for it is found. A
/// catalogue whose IDs are scoped by class needs a class or an index. Into
/// `buf` (`bufSize` bytes, zeroed first, a value cut to fit) when given,
/// else as a copy the caller gives back with Tech_ReleaseAtt; *pLen (may
/// be null) receives the value's whole length in bytes. Null when the
/// attribute or the record is missing.
VELKORA_API void* Tech_GetAtt(int hTech, const char* classId, const char* key, int attId, int* pLen,
                              void* buf, int bufSize);
VELKORA_API void* Tech_GetAtt(int hTech, const char* key, int attId, int* pLen, void* buf,
                              int bufSize);
VELKORA_API void* Tech_GetAtt(int hTech, int attId, char* rec, int* pLen, void* buf, int bufSize);
/// @}
/// Gives back a copy of Tech_GetAtt (null is accepted); returns null.
VELKORA_API void* Tech_ReleaseAtt(void* value);
/// @{
/// 1 when the attribute exists (found as Tech_GetAtt finds it), else 0.
VELKORA_API int Tech_ExistAtt(int hTech, const char* classId, const char* key, int attId);
VELKORA_API int Tech_ExistAtt(int hTech, char* rec, int attId);
/// @}
/// @{
/// An integer attribute (8, 16 or 32 bits), or `def` when it is missing or
/// of another type (a warning); 0 for an unknown or lent handle.
VELKORA_API int Tech_GetIntAtt(int hTech, const char* classId, const char* key, int attId, int def);
VELKORA_API int Tech_GetIntAtt(int hTech, const char* key, int attId, int def);
VELKORA_API int Tech_GetIntAtt(int hTech, int attId, char* rec, int def);
/// @}
/// @{
/// A float or double attribute, or `def` when it is missing or of another
/// type (a warning); 0 for an unknown or lent handle.
VELKORA_API double Tech_GetFloatAtt(int hTech, const char* classId, const char* key, int attId,
                                    double def);
VELKORA_API double Tech_GetFloatAtt(int hTech, const char* key, int attId, double def);
VELKORA_API double Tech_GetFloatAtt(int hTech, int attId, char* rec, double def);
/// @}
/// @{
/// A text (or byte block) attribute in a ring of 10240 bytes shared by all
/// catalogues (one ring for the class-and-key forms, one for the record
/// form): valid until later look-ups of the same form have used the ring up
/// (at least nine more of up to 1 kB). `def` when it is missing or of
/// another type; null for an unknown or lent handle.
VELKORA_API char* Tech_GetStringAtt(int hTech, const char* classId, const char* key, int attId,
                                    char* def);
VELKORA_API char* Tech_GetStringAtt(int hTech, const char* key, int attId, char* def);
VELKORA_API char* Tech_GetStringAtt(int hTech, int attId, char* rec, char* def);
/// @}

/// The characters that divide the fields of product codes (default "-"; at
/// most 127): 0, TECH_E_SEPARATORS, or TECH_E_NOTFOUND.
VELKORA_API int Tech_SetFieldSeparators(int hTech, const char* seps);
/// Copies the separators into `buf`: 0, TECH_E_SEPARATORS when it is too
/// small, or TECH_E_NOTFOUND.
VELKORA_API int Tech_GetFieldSeparators(int hTech, char* buf, int bufSize);
/// The wild-card characters of patterns (default "*"; at most 127): 0,
/// TECH_E_WILDCARDS, or TECH_E_NOTFOUND.
VELKORA_API int Tech_SetWildCards(int hTech, const char* wildCards);
/// Copies the wild cards into `buf`: 0, TECH_E_WILDCARDS when it is too
/// small, or TECH_E_NOTFOUND.
VELKORA_API int Tech_GetWildCards(int hTech, char* buf, int bufSize);
/// 1 when `pcode` matches `pattern` under the catalogue's syntax, else 0;
/// TECH_E_NOTFOUND for an unknown handle (0 for a lent one).
VELKORA_API int Tech_MatchPcode(int hTech, const char* pcode, const char* pattern, int reserved);

/// True when the attribute index is missing or older than the catalogue.
VELKORA_API bool Tech_IndexUpdateNeeded(int hTech);
/// Loads the attribute index, or (when `rebuild`, or it is missing or out of
/// date) builds it from every record, leaving out the attributes of
/// `excludeIds`, and writes it beside the catalogue. 0; TECH_E_INITDB for a
/// damaged catalogue (no index used); TECH_E_FILENOTFOUND when the file
/// cannot be written; 0 for an unknown or lent handle (reported).
VELKORA_API int Tech_UseIndex(int hTech, bool rebuild, int* excludeIds, int excludeCount);

/// Opens the catalogue `dataFile` (found by the path search) with the data
/// dictionary stored in it, as Tech_OpenDb opens it with a dictionary file.
/// 0, or TECH_E_FILENOTFOUND, TECH_E_INITDB (not a record file, or one whose
/// records are keyed by number, which no catalogue is), TECH_E_NOMEMORY,
/// TECH_E_NULLHANDLEPTR; each reported.
VELKORA_API int Tech_OpenStoredDb(int* phTech, const char* dataFile, int positionMatch,
                                  bool useIndex, bool loadToMemory);

/// The attribute IDs of a record in ascending order: the first `maxIds` into
/// `ids` (which may be null when `maxIds` is 0). Returns how many the record
/// has, or a negative code (reported) for an unknown handle or no record.
VELKORA_API int Tech_GetAttIDList(int hTech, char* rec, int* ids, int maxIds);

/// The first fault the catalogue met since it was opened, or 0: a walk or a
/// look-up that gave no record because a record is damaged leaves one, where
/// a record that is simply absent leaves none. TECH_E_NOTFOUND for an unknown
/// handle.
VELKORA_API int Tech_GetDbError(int hTech);

#endif // VELKORA_PTECH_H
