#pragma once
// Project objects of a drawing state: parts of its private project database
// (dictionary "PDraw.ddq", found by the path search), all on page 1,000,000.
// The database is made on first use, by readers too, and closed with the
// state; the object store keeps its handle. Each function opens it when
// needed and gives that step's negative code when it cannot be opened.
#include "velkora/PVector.h"

class PDraw;

namespace velkora::draw {

// 0 when the database is open (made now or before); -1000 when it cannot be
// made, -1010 when its page cannot be made (the database is closed again).
int CheckOrInit_PProj(const PDraw& draw);
// The database's handle (opened now or before), or CheckOrInit_PProj's code.
int openedProject(const PDraw& draw);
// A new project object's handle, or a negative code (-1006).
int createProjObj(PDraw& draw);
int deleteProjObj(PDraw& draw, int hobj);
// Deletes every project object.
int deleteAllProjObj(PDraw& draw);
// The project objects' handles into `list` (emptied first): their number,
// or a negative code.
int getProjObjList(const PDraw& draw, Pvector<int, 32>* list);

} // namespace velkora::draw
