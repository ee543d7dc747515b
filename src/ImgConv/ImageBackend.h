#pragma once
// The image back-end of the process: the table of codecs and the lock that
// serialises work on images. It is set up by the first converter that asks
// for it and released when the last one lets go, so converters come and go
// independently of each other.
#include "ImgConv/Codecs.h"

#include <mutex>
#include <string_view>

namespace velkora::img {

class ImageBackend {
public:
    // Takes one reference; returns an ImgError code (kImgOk on success).
    static int acquire();
    // Gives one reference back; the last one releases the codec table.
    static void release();
    static int users();
    static std::recursive_mutex& lock();
    // The codec for a format name ("jpeg", "png", "gif", "bmp" and their
    // usual variants, any case); null if unknown or when not set up.
    static const Codec* codec(std::string_view name);
};

} // namespace velkora::img
