// JPEG files as the image converter reads them: the header alone, then the
// pixels at full size and shrunk by the codec's own scaling.
#include "FuzzSupport.h"
#include "ImgConv/Codecs.h"

VELKORA_FUZZ_TARGET(Jpeg, data, size) {
    using namespace velkora::img;
    Raster header;
    if (readJpegHeader(data, size, header) != kImgOk) return 0;
    Raster image;
    decodeJpeg(data, size, image);
    decodeJpeg(data, size, image, header.width / 4 + 1, header.height / 4 + 1);
    return 0;
}
