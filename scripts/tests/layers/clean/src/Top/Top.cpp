#include "Top/Top.h"
#include "Base/Base.h"
#include <vector>
