#ifndef VELKORA_PROJECT_PARTS_H
#define VELKORA_PROJECT_PARTS_H
/// @file
/// Parts of a project page and the lists built from them. A part is a record
/// of any class but "PPR", "PPG", "PUN" and "PSP" whose ID (its handle) is
/// its page handle plus 1 to 999,999. Parts are tied together by attributes:
/// 1100, 1101  16-bit search keys of Proj_FindPart
/// 1202        the case (a part handle) that contains the part
/// 1203        the part an accessory belongs to (makes the part an accessory)
/// 1201        a further part reference
/// 7702        the airside block: supply unit, supply index, exhaust unit,
/// exhaust index, each signed 16-bit (PROJ_AIRSIDE)
/// "Page" arguments take -1 for the current page.
///
/// Failures are reported (sources PProj/Part and PProj/PartList) and returned
/// as PROJ_ERR_ codes of Project.h.
#include "velkora/Export.h"
#include "velkora/PVector.h"

#include <cstdint>

/// Airside directions as four-character codes.
enum PROJ_AIRSIDEDIR : int32_t {
    PROJ_AIRSIDE_SUP = 0x532D2D2D,    ///< 'S---'
    PROJ_AIRSIDE_EXH = 0x2D452D2D,    ///< '-E--'
    PROJ_AIRSIDE_SUPEXH = 0x53452D2D, ///< 'SE--'
    PROJ_AIRSIDE_NONE = 0x2D2D2D2D,   ///< '----'
};

constexpr int PROJ_ATT_KEY1 = 1100;        ///< first key attribute of a part
constexpr int PROJ_ATT_KEY2 = 1101;        ///< second key attribute of a part
constexpr int PROJ_ATT_ACCESSORIES = 1200; ///< kept only while accessories are collected
constexpr int PROJ_ATT_PARTREF = 1201;     ///< the part references of a part
constexpr int PROJ_ATT_CASE = 1202;        ///< the case a part belongs to
constexpr int PROJ_ATT_OWNER = 1203;       ///< the part that owns a part
constexpr int PROJ_ATT_AIRSIDE = 7702; ///< the airside block (PROJ_AIRSIDE), four 16-bit integers

/// The airside block of attribute 7702.
struct PROJ_AIRSIDE {
    int16_t supUnit;  ///< supply unit
    int16_t supIndex; ///< index among the supply unit's parts
    int16_t exhUnit;  ///< exhaust unit
    int16_t exhIndex; ///< index among the exhaust unit's parts
};

/// A part with its airside data and direction, the entry of sorted lists.
struct PARTLISTASI {
    int32_t hPart;    ///< the part
    int16_t supUnit;  ///< supply unit
    int16_t supIndex; ///< supply index
    int16_t exhUnit;  ///< exhaust unit
    int16_t exhIndex; ///< exhaust index
    int32_t dir;      ///< PROJ_AIRSIDEDIR
};

/// Creates a part of class `cls` (3 characters) on `hPage`: as `hPart`, or
/// for 0 the handle after the last record on the page. The handle,
/// PROJ_ERR_NOPROJECT, or PROJ_ERR_CREATERECORD after the report of what
/// failed (no page, a full page, a wrong or existing handle, a class whose
/// records are no parts).
VELKORA_API int Proj_CreatePart(int hPrj, const char* cls, int hPage, int hPart);
/// Deletes a part, first with all its accessories on every level when asked.
/// The engine's result (0 = deleted), PROJ_ERR_NOPROJECT or PROJ_ERR_WRONGPART.
VELKORA_API int Proj_DeletePart(int hPrj, int hPart, bool withAccessories);
/// @{
/// Copies a part with its attributes and attachment onto the existing part
/// `hDest`, which is replaced, or for -1 to the end of the current page; its
/// part references move onto the destination's page. The destination handle
/// (0 for the four-argument form), PROJ_ERR_NOPROJECT, _NOCURRENTPAGE,
/// _PARTNOTFOUND, _WRONGPART (either handle not a part handle),
/// _TOOMANYPARTS or _SAVERECORD. A refusal changes nothing.
VELKORA_API int Proj_CopyPart(int hPrj, int hDest, int hSrc);
VELKORA_API int Proj_CopyPart(int hPrjDest, int hDest, int hPrjSrc, int hSrc);
/// @}
/// 1 when the part has an owner (attribute 1203), else 0; PROJ_ERR_NOPROJECT.
VELKORA_API int Proj_IsAccessory(int hPrj, int hPart);

/// The parts of a page in ascending handle order. Each list is emptied first.
/// The count, PROJ_ERR_NOPROJECT, _PAGENOTFOUND, _NOCURRENTPAGE, _NULLLIST.
VELKORA_API int Proj_GetParts(int hPrj, Pvector<int, 32>* list, int hPage);
/// The same into `parts`: the count, or 0 when more than `capacity` parts.
VELKORA_API int Proj_GetPartsInt(int hPrj, int* parts, int capacity, int hPage);
/// The number of parts of a page, or the code of Proj_GetParts.
VELKORA_API int Proj_NPart(int hPrj, int hPage);

/// @{
/// The supply (exhaust) parts of `unit` on a page ordered by their supply
/// (exhaust) airside index. Indexes outside 0 to 32,766 are left out with a
/// warning; of two parts with one index the later one stays, with a warning.
VELKORA_API int Proj_GetSupParts(int hPrj, int16_t unit, Pvector<int, 32>* list, int hPage);
VELKORA_API int Proj_GetExhParts(int hPrj, int16_t unit, Pvector<int, 32>* list, int hPage);
VELKORA_API int Proj_NPartSup(int hPrj, int16_t unit, int hPage);
VELKORA_API int Proj_NPartExh(int hPrj, int16_t unit, int hPage);
/// @}
/// @{
/// The supply (exhaust) part of `unit` with airside index `index`, or 0.
VELKORA_API int Proj_IthSupPart(int hPrj, int16_t unit, int16_t index, int hPage);
VELKORA_API int Proj_IthExhPart(int hPrj, int16_t unit, int16_t index, int hPage);
/// @}

/// From position `start` of the supply or exhaust list of `unit` on the
/// current page (any other direction: all its parts, from 0), the first part
/// whose key attributes 1100 and, unless key2 is 0, 1101 equal the keys; 0
/// when none.
VELKORA_API int Proj_FindPart(int hPrj, int key1, int key2, int32_t dir, int16_t unit, int start);
/// Its position in that list, or -1; only for supply and exhaust lists; key1
/// 0 matches any part.
VELKORA_API int Proj_FindPartIndex(int hPrj, int key1, int key2, int32_t dir, int16_t unit,
                                   int start);

/// The accessories of a part (-1: those owned by the current page): its
/// direct ones, or with `allLevels` theirs too, depth first in handle order,
/// each once. The count, PROJ_ERR_NOPROJECT, _NOCURRENTPAGE, _PARTNOTFOUND,
/// _NULLLIST.
VELKORA_API int Proj_GetAccessories(int hPrj, int hPart, Pvector<int, 32>* list, bool allLevels);

/// @{
/// The cases (attribute 1202) of the parts of a page whose supply (exhaust)
/// unit is `unit`, each once, in the order their first part is met; with
/// `withFree`, parts with an airside block but no case as themselves.
/// Proj_GetCases takes every part.
VELKORA_API int Proj_GetSupCases(int hPrj, int16_t unit, Pvector<int, 32>* list, bool withFree,
                                 int hPage);
VELKORA_API int Proj_GetExhCases(int hPrj, int16_t unit, Pvector<int, 32>* list, bool withFree,
                                 int hPage);
VELKORA_API int Proj_GetCases(int hPrj, Pvector<int, 32>* list, bool withFree, int hPage);
/// @}
/// The parts inside a case, ordered: supply parts (by supply unit and index),
/// exhaust-only parts (by exhaust unit and index), then parts without airside
/// (by handle). `dir` has no effect. The count, PROJ_ERR_NOPROJECT,
/// _PAGENOTFOUND, _NULLLIST.
VELKORA_API int Proj_GetPartsInsideCase(int hPrj, int hCase, Pvector<int, 32>* list, int32_t dir);

#endif // VELKORA_PROJECT_PARTS_H
