#pragma once
#include <velkora/Base.h>
#include <velkora/Middle.h>
