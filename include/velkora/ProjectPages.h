#ifndef VELKORA_PROJECT_PAGES_H
#define VELKORA_PROJECT_PAGES_H
/// @file
/// Pages of a project. A page is a record of class "PPG" whose ID is its
/// handle: a multiple of 1,000,000 from 1,000,000 to 998,000,000. Its parts
/// follow it in ID order (page plus 1 to 999,999). The project keeps a
/// current page (-1 for none) that functions given -1 for a page use.
///
/// Failures are reported (source PProj/Page) and returned as PROJ_ERR_ codes
/// of Project.h.
#include "velkora/Export.h"
#include "velkora/PVector.h"

/// The most pages a project holds.
constexpr int PROJ_MAX_PAGES = 998;

/// Creates page `hPage`, or for 0 the page after the highest one; makes it
/// current when asked. The handle, PROJ_ERR_NOPROJECT, or PROJ_ERR_WRONGPAGE
/// after the report of what failed.
VELKORA_API int Proj_CreatePage(int hPrj, bool makeCurrent, int hPage);
/// Deletes a page (-1 the current one) with all its parts; a deleted current
/// page leaves the project without one. 0, PROJ_ERR_NOPROJECT, _NODATABASE,
/// _NOCURRENTPAGE, or _DELETERECORD when there is no such page.
VELKORA_API int Proj_DeletePage(int hPrj, int hPage);
/// @{
/// Copies a page (-1 the source's current page) with its parts, attributes
/// and attachments into page `hPageDest` of the destination, which is
/// replaced, or for 0 into a new page at the end. Part numbers stay, their
/// part references move onto the destination page. The source is checked
/// before the destination is touched; copying a page onto itself is refused.
/// 0, PROJ_ERR_NOPROJECT, _NOCURRENTPAGE, _WRONGPAGE, _PAGENOTFOUND, or
/// _SAVERECORD when a record could not be stored (the others are copied).
VELKORA_API int Proj_CopyPage(int hPrjDest, int hPageDest, int hPrjSrc, int hPageSrc);
VELKORA_API int Proj_CopyPage(int hPrj, int hPageDest, int hPageSrc);
/// @}

/// -1 clears the current page. 0, PROJ_ERR_NOPROJECT, _PAGENOTFOUND, _WRONGPAGE.
VELKORA_API int Proj_SetCurrentPage(int hPrj, int hPage);
/// The current page, -1 when there is none; PROJ_ERR_NOPROJECT.
VELKORA_API int Proj_GetCurrentPage(int hPrj);

/// The page handles in ascending order: the count, PROJ_ERR_NOPROJECT or
/// PROJ_ERR_NULLLIST. The list is emptied first.
VELKORA_API int Proj_GetPages(int hPrj, Pvector<int, 32>* list);
/// The same into `pages`: the count, or 0 when more than `capacity` pages.
VELKORA_API int Proj_GetPagesInt(int hPrj, int* pages, int capacity);
/// The number of pages, or PROJ_ERR_NOPROJECT.
VELKORA_API int Proj_NPage(int hPrj);
/// The position of a page (-1 the current one) in that order, -1 when absent;
/// PROJ_ERR_NOPROJECT, PROJ_ERR_NOCURRENTPAGE.
VELKORA_API int Proj_GetPageIndex(int hPrj, int hPage);
/// The page at `index`, or 0 when there is none.
VELKORA_API int Proj_IthPage(int hPrj, int index);

#endif // VELKORA_PROJECT_PAGES_H
