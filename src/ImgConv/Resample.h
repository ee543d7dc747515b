#pragma once
// Resizing with a Lanczos filter of three lobes, widened by the reduction
// factor when shrinking so that every source pixel contributes.
#include "ImgConv/Raster.h"

namespace velkora::img {

// The image at width by height (both at least 1), resolution kept.
Raster resample(const Raster& source, int width, int height);

} // namespace velkora::img
