#ifndef VELKORA_PROJECT_H
#define VELKORA_PROJECT_H
/// @file
/// Project databases: one HVAC project (a project record, pages and parts)
/// held in an in-memory record database that belongs to the project, read
/// from a project file when it is opened and written back whole when it is
/// saved. Every Proj_ function reports its failures through PDebug and
/// returns one of the codes below.
#include "velkora/Export.h"
#include <cstdint>

/// @{
/// Open modes ('RdWr' and 'Read' as four-character codes).
constexpr int32_t PROJ_MODE_RDWR = 0x52645772;
constexpr int32_t PROJ_MODE_READ = 0x52656164;
/// @}

/// @name Error codes of the project database
/// @{
constexpr int PROJ_ERR_NOMEMORY = -1;             ///< project object cannot be allocated
constexpr int PROJ_ERR_NOPROJECT = -1000;         ///< no project with this handle
constexpr int PROJ_ERR_FILENOTFOUND = -1001;      ///< file not found (or not a sound project file)
constexpr int PROJ_ERR_NODATABASE = -1002;        ///< the project has no open database
constexpr int PROJ_ERR_CREATERECORD = -1010;      ///< record cannot be created
constexpr int PROJ_ERR_SAVERECORD = -1011;        ///< record cannot be saved
constexpr int PROJ_ERR_DELETERECORD = -1012;      ///< record cannot be deleted
constexpr int PROJ_ERR_PAGENOTFOUND = -1020;      ///< page not found
constexpr int PROJ_ERR_WRONGPAGE = -1021;         ///< wrong page handle
constexpr int PROJ_ERR_NOCURRENTPAGE = -1022;     ///< no current page
constexpr int PROJ_ERR_PARTNOTFOUND = -1030;      ///< part not found
constexpr int PROJ_ERR_WRONGPART = -1031;         ///< wrong part handle
constexpr int PROJ_ERR_NULLLIST = -1040;          ///< list pointer is null
constexpr int PROJ_ERR_ATTRIBUTERANGE = -1050;    ///< attribute number outside its type's range
constexpr int PROJ_ERR_DDQIDTYPE = -1060;         ///< dictionary key ID is not 32-bit
constexpr int PROJ_ERR_DDQCLASSLENGTH = -1061;    ///< dictionary class-ID length is not 3
constexpr int PROJ_ERR_DDQOPEN = -1062;           ///< dictionary or database cannot be opened
constexpr int PROJ_ERR_WRONGDDQ = -1072;          ///< wrong dictionary file
constexpr int PROJ_ERR_NULLHANDLEPTR = -1073;     ///< null pointer for the handle
constexpr int PROJ_ERR_DBINIT = -1075;            ///< database cannot be initialised
constexpr int PROJ_ERR_OPENMODE = -1081;          ///< open mode not recognised
constexpr int PROJ_ERR_NOFILE = -2000;            ///< the project has no file
constexpr int PROJ_ERR_NOFILENAME = -2010;        ///< no file name given
constexpr int PROJ_ERR_CREATEFILE = -2011;        ///< file cannot be created
constexpr int PROJ_ERR_READONLY = -2012;          ///< file is open read-only
constexpr int PROJ_ERR_TOOMANYPAGES = -2020;      ///< too many pages
constexpr int PROJ_ERR_PAGEEXISTS = -2021;        ///< page handle already exists
constexpr int PROJ_ERR_TOOMANYPARTS = -2030;      ///< too many parts on a page
constexpr int PROJ_ERR_PARTEXISTS = -2031;        ///< part handle already exists
constexpr int PROJ_ERR_PARTATTREGISTERED = -2040; ///< attribute already a part reference
constexpr int PROJ_ERR_ACCESSMODE = -2060;        ///< access mark mode missing
constexpr int PROJ_ERR_ATTACHMENTLENGTH = -2071;  ///< attachment length below 1
constexpr int PROJ_ERR_NULLATTACHMENT = -2072;    ///< null attachment released
constexpr int PROJ_ERR_ACCESSMEMORY = -8002;      ///< access mark list cannot be allocated
/// @}

/// Creates a project with an empty in-memory database holding the project
/// record "PPR" (ID 0). `ddqFile` is searched like every file name (an
/// absolute path as given, else the current directory, the program's
/// directory and VELKORA_PATH); the dictionary needs 32-bit IDs and a class
/// length of 3. 0 with the handle stored, or a code with 0 stored.
VELKORA_API int Proj_CreateDb(int* hPrj, const char* ddqFile, int reserved);
/// Closes the project's file without saving, then frees the project.
VELKORA_API int Proj_ReleaseDb(int hPrj);
/// Empties the in-memory database (a fresh project record); keeps the file name.
VELKORA_API int Proj_ClearDb(int hPrj);
/// True when hPrj is a live project; reports nothing.
VELKORA_API bool Proj_ExistsDb(int hPrj);

/// @{
/// Lends the in-memory database handle (one more quick-update bracket), and
/// takes it back. Proj_GetDbHandle gives -1000 for an unknown project.
VELKORA_API int16_t Proj_GetDbHandle(int hPrj);
VELKORA_API int Proj_ReleaseDbHandle(int hPrj);
/// @}

/// Opens a project file in mode PROJ_MODE_RDWR (marked in use while open) or
/// PROJ_MODE_READ: the previous file is released under its own mode, the
/// database cleared, and every record of the file copied in.
VELKORA_API int Proj_OpenFile(int hPrj, const char* fileName, int mode);
/// Writes every record to the project's file (refused in mode Read).
VELKORA_API int Proj_SaveFile(int hPrj);
/// Writes every record to `fileName` (or, for null, to the project's file);
/// the project is then a RdWr project of that file. The file is written
/// whole beside its target and renamed over it: a failed save leaves the
/// previous file and the project as they were.
VELKORA_API int Proj_SaveAsFile(int hPrj, const char* fileName);
/// Saves first when `save` is true (a failed save is returned and nothing is
/// closed), releases the in-use flag, forgets the file and clears the database.
VELKORA_API int Proj_CloseFile(int hPrj, bool save);

/// The in-use flag of a project file (1 in use, 0 free), or a code.
VELKORA_API int Proj_FileInUse(int hPrj, const char* fileName);
/// PROJ_MODE_RDWR or PROJ_MODE_READ, or a code when there is no file.
VELKORA_API int Proj_GetFileOpenMode(int hPrj);
/// The project's file name in a buffer the next call overwrites ("" without a
/// file); null for an unknown project.
VELKORA_API const char* Proj_GetFileName(int hPrj);
/// Kept for the callers' convention; always 0.
VELKORA_API int Proj_GetUnits(int hPrj, int lengthUnit, int flowUnit);

#endif // VELKORA_PROJECT_H
