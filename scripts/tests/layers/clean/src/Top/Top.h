#pragma once
#include "Middle/Middle.h"
