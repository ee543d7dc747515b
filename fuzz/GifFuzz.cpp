// GIF files as the image converter reads them; a decoded image is written
// back (when small enough to keep the run fast), which reads every pixel.
#include "FuzzSupport.h"
#include "ImgConv/Codecs.h"

VELKORA_FUZZ_TARGET(Gif, data, size) {
    velkora::img::Raster image;
    velkora::img::Bytes out;
    if (velkora::img::decodeGif(data, size, image) == velkora::img::kImgOk &&
        image.pixels.size() <= (1u << 20))
        velkora::img::encodeGif(image, out);
    return 0;
}
