#include "velkora/Middle.h"
#include "Base/Base.h"
