// BMP files as the image converter reads them; a decoded image is written
// back (when small enough to keep the run fast), which reads every pixel.
#include "FuzzSupport.h"
#include "ImgConv/Codecs.h"

VELKORA_FUZZ_TARGET(Bmp, data, size) {
    velkora::img::Raster image;
    velkora::img::Bytes out;
    if (velkora::img::decodeBmp(data, size, image) == velkora::img::kImgOk &&
        image.pixels.size() <= (1u << 20))
        velkora::img::encodeBmp(image, out);
    return 0;
}
