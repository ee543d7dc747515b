#pragma once
#include "velkora/Base.h"
