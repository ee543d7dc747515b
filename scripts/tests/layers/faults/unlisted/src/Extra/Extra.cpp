#include "Base/Base.h"
