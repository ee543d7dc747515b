#include "Top/Top.h"
#include "velkora/New.h"
