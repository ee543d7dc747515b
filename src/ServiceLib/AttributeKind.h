#pragma once
// Which elements an attribute holds (texts, blocks, integers, reals), as the
// open database's own dictionary declares them with its "every" and "att"
// lines: the one answer every module asks for.
#include "ServiceLib/Dictionary.h"
#include "ServiceLib/QBase.h"

namespace velkora::qbase {

// The element of `attribute` in the dictionary of database `db`: type None
// and size 0 when the dictionary does not declare it, or for an unknown
// handle (reported).
ElementSpec attributeElement(QBHANDLE db, int attribute);

} // namespace velkora::qbase
