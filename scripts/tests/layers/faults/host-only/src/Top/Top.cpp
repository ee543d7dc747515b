#include "Top/Top.h"
#include "velkora/all.h"
