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
/// Error codes.
constexpr int TECH_E_NOMEMORY = -1;
constexpr int TECH_E_NOTFOUND = -1000;
constexpr int TECH_E_FILENOTFOUND = -1002;
constexpr int TECH_E_NULLHANDLEPTR = -1061;
constexpr int TECH_E_INITDB = -1063;
constexpr int TECH_E_SEPARATORS = -1081;
constexpr int TECH_E_WILDCARDS = -1082;
constexpr int TECH_E_KEYSIZE = -1090;
/// @}

/// @{
/// Handles and navigation.
VELKORA_API int Tech_OpenDb(int* phTech, const char* defFile, const char* dataFile,
                            int positionMatch, bool useIndex, bool loadToMemory, int reserved);
VELKORA_API int Tech_CloseDb(int hTech);
VELKORA_API int Tech_ExistsDb(int hTech);
VELKORA_API short Tech_GetDbHandle(int hTech);
VELKORA_API int Tech_ReleaseDbHandle(int hTech);
/// @}

/// @{
/// Navigation in key order (then class); a null `rec` goes on from the record
/// the database's last navigation or find returned.
VELKORA_API char* Tech_FirstRec(int hTech);
VELKORA_API char* Tech_NextRec(int hTech, char* rec);
VELKORA_API char* Tech_PrevRec(int hTech, char* rec);
VELKORA_API char* Tech_ReleaseRec(char* rec);
VELKORA_API char* Tech_FirstMember(int hTech, const char* classId);
VELKORA_API char* Tech_NextMember(int hTech, char* rec);
VELKORA_API char* Tech_PrevMember(int hTech, char* rec);
VELKORA_API char* Tech_EqualRec(int hTech, const char* classId, const char* key);
VELKORA_API char* Tech_EqualOrNextRec(int hTech, const char* classId, const char* key);
VELKORA_API char* Tech_NextRec(int hTech, const char* classId, const char* key);
VELKORA_API char* Tech_PrevRec(int hTech, const char* classId, const char* key);
VELKORA_API int Tech_GetAllRecs(int hTech, const char* classId, const char* pcode, QBRECLIST* list);
VELKORA_API int Tech_GetAllRecs(int hTech, const char* classId, QBRECLIST* list);
VELKORA_API int Tech_GetClassID(int hTech, char* rec, char* classId, char* key, int keySize);
/// @}

/// @{
/// Attributes. The type of an attribute follows from its ID modulo 1000.
VELKORA_API void* Tech_GetAtt(int hTech, const char* classId, const char* key, int attId, int* pLen,
                              void* buf, int bufSize);
VELKORA_API void* Tech_GetAtt(int hTech, const char* key, int attId, int* pLen, void* buf,
                              int bufSize);
VELKORA_API void* Tech_GetAtt(int hTech, int attId, char* rec, int* pLen, void* buf, int bufSize);
VELKORA_API void* Tech_ReleaseAtt(void* value);
VELKORA_API int Tech_ExistAtt(int hTech, const char* classId, const char* key, int attId);
VELKORA_API int Tech_ExistAtt(int hTech, char* rec, int attId);
VELKORA_API int Tech_GetIntAtt(int hTech, const char* classId, const char* key, int attId, int def);
VELKORA_API int Tech_GetIntAtt(int hTech, const char* key, int attId, int def);
VELKORA_API int Tech_GetIntAtt(int hTech, int attId, char* rec, int def);
VELKORA_API double Tech_GetFloatAtt(int hTech, const char* classId, const char* key, int attId,
                                    double def);
VELKORA_API double Tech_GetFloatAtt(int hTech, const char* key, int attId, double def);
VELKORA_API double Tech_GetFloatAtt(int hTech, int attId, char* rec, double def);
VELKORA_API char* Tech_GetStringAtt(int hTech, const char* classId, const char* key, int attId,
                                    char* def);
VELKORA_API char* Tech_GetStringAtt(int hTech, const char* key, int attId, char* def);
VELKORA_API char* Tech_GetStringAtt(int hTech, int attId, char* rec, char* def);
/// @}

/// @{
/// Product-code matching.
VELKORA_API int Tech_SetFieldSeparators(int hTech, const char* seps);
VELKORA_API int Tech_GetFieldSeparators(int hTech, char* buf, int bufSize);
VELKORA_API int Tech_SetWildCards(int hTech, const char* wildCards);
VELKORA_API int Tech_GetWildCards(int hTech, char* buf, int bufSize);
VELKORA_API int Tech_MatchPcode(int hTech, const char* pcode, const char* pattern, int reserved);
/// @}

/// @{
/// Attribute indexes.
VELKORA_API bool Tech_IndexUpdateNeeded(int hTech);
VELKORA_API int Tech_UseIndex(int hTech, bool rebuild, int* excludeIds, int excludeCount);
/// @}

#endif // VELKORA_PTECH_H
