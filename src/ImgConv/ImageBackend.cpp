#include "ImgConv/ImageBackend.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace velkora::img {
namespace {

struct Registered {
    std::vector<std::string> names;
    Codec codec;
};

struct BackendState {
    int users = 0;
    std::unique_ptr<std::vector<Registered>> codecs;
};

BackendState& state() {
    static BackendState instance;
    return instance;
}

std::unique_ptr<std::vector<Registered>> makeCodecTable() {
    auto table = std::make_unique<std::vector<Registered>>();
    const auto fullJpeg = [](const uint8_t* data, size_t size, Raster& out) {
        return decodeJpeg(data, size, out);
    };
    table->push_back({{"jpeg", "jpg", "jpe", "jfif"}, {"jpeg", fullJpeg, encodeJpeg}});
    table->push_back({{"png"}, {"png", decodePng, encodePng}});
    table->push_back({{"gif"}, {"gif", decodeGif, encodeGif}});
    table->push_back({{"bmp", "dib"}, {"bmp", decodeBmp, encodeBmp}});
    return table;
}

} // namespace

std::recursive_mutex& ImageBackend::lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

int ImageBackend::acquire() {
    std::lock_guard guard(lock());
    BackendState& s = state();
    if (s.users == 0) s.codecs = makeCodecTable();
    ++s.users;
    return kImgOk;
}

void ImageBackend::release() {
    std::lock_guard guard(lock());
    BackendState& s = state();
    if (s.users > 0 && --s.users == 0) s.codecs.reset();
}

int ImageBackend::users() {
    std::lock_guard guard(lock());
    return state().users;
}

const Codec* ImageBackend::codec(std::string_view name) {
    std::lock_guard guard(lock());
    const BackendState& s = state();
    if (!s.codecs) return nullptr;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const Registered& entry : *s.codecs)
        if (std::find(entry.names.begin(), entry.names.end(), lower) != entry.names.end())
            return &entry.codec;
    return nullptr;
}

} // namespace velkora::img

namespace velkora::img {

const char* imgErrorString(int code) {
    switch (code) {
    case kImgOk:
        return "No error";
    case kImgNoMemory:
        return "Not enough memory";
    case kImgWriteError:
        return "Error while writing the image";
    case kImgBadData:
        return "Bad or damaged image data";
    case kImgUnknownFormat:
        return "Unknown format";
    case kImgBadParameters:
        return "Bad parameters";
    case kImgTooLarge:
        return "Image too large";
    }
    return "Unknown error";
}

} // namespace velkora::img
