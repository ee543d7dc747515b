#pragma once
#include <velkora/Middle.h>
