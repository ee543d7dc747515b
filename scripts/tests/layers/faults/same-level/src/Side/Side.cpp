#include "Base/Base.h"
#include "Middle/Middle.h"
