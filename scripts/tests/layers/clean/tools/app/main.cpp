#include "Command.h"
#include <velkora/all.h>
