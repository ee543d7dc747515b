#include "velkora/ImgConvert.h"

#include "ImgConv/CImgConvert.h"

#include "Gdi/MetafileDC.h"
#include "ImgConv/Codecs.h"
#include "ImgConv/ImageBackend.h"
#include "ImgConv/Resample.h"
#include "PLib/Report.h"
#include "velkora/PDebug.h"
#include "velkora/StorageIO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

using namespace velkora::img;

namespace {

constexpr const char* kImgConvertSource = "ImgConv/ImgConvert";
constexpr int kMaxResolution = 65535;

// The extension of the file name with its dot ("" when there is none); ".jpg"
// (exactly) becomes ".jpeg".
std::string extensionOf(const char* name) {
    const std::string_view path(name ? name : "");
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "";
    std::string extension(path.substr(dot, 255));
    return extension == ".jpg" ? ".jpeg" : extension;
}

// The whole content of the stream, read through its own Read.
int readWhole(StorageIO& sio, long size, Bytes& bytes) {
    bytes.resize(size_t(size));
    if (sio.Seek(0, STORAGE_IO_SEEK_SET) < 0) return kImgBadData;
    size_t done = 0;
    while (done < bytes.size()) {
        const int n = sio.Read(reinterpret_cast<char*>(bytes.data() + done),
                               unsigned(std::min<size_t>(bytes.size() - done, 1u << 30)));
        if (n < 0) {
            VK_FAIL(0, kImgConvertSource,
                    "ImgConvert::ic_ReadFunction() : cannot read handle = %d buffer = %p size = %d "
                    "error = %d",
                    0, static_cast<void*>(bytes.data() + done), int(bytes.size() - done),
                    sio.GetError());
            return kImgBadData;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
    return kImgOk;
}

bool isMetafileExtension(const std::string& extension) {
    return extension.size() == 4 && extension[0] == '.' &&
           std::tolower(static_cast<unsigned char>(extension[1])) == 'w' &&
           std::tolower(static_cast<unsigned char>(extension[2])) == 'm' &&
           std::tolower(static_cast<unsigned char>(extension[3])) == 'f';
}

velkora::gdi::Bitmap toBitmap(const Raster& image) {
    const Raster rgb = image.components == 3 ? Raster() : toRgb(image);
    const Raster& source = image.components == 3 ? image : rgb;
    return {source.width, source.height, source.pixels};
}

Raster toRaster(const velkora::gdi::Bitmap& bitmap) {
    return {bitmap.width, bitmap.height, 3, 0, 0, bitmap.rgb};
}

} // namespace

IImgConvert* IImgConvert::get() {
    return new (std::nothrow) CImgConvert();
}

CImgConvert::CImgConvert() {
    InitLib();
}

CImgConvert::~CImgConvert() {
    std::lock_guard guard(ImageBackend::lock());
    if (initialised_) ImageBackend::release();
    initialised_ = false;
    if (memDC_) destroyDc();
}

bool CImgConvert::InitLib() {
    std::lock_guard guard(ImageBackend::lock());
    if (initialised_) return true;
    lastError_ = ImageBackend::acquire();
    if (lastError_ != kImgOk)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::InitLib() cannot initialize library code = %d %s", lastError_,
                       imgErrorString(lastError_));
    initialised_ = true;
    return true;
}

velkora::gdi::HDC CImgConvert::createDC(int sizeX, int sizeY) {
    if (sizeX < 1 || sizeY < 1 || uint64_t(sizeX) * uint64_t(sizeY) > kMaxPixels)
        return VK_FAIL(nullptr, kImgConvertSource,
                       "CImgConvert::createDC() : Wrong size sizeX = %d, sizeY = %d", sizeX, sizeY);
    if (memDC_) destroyDc();
    memDC_ = velkora::gdi::RasterDC::create(sizeX, sizeY);
    if (!memDC_)
        return VK_FAIL(
            nullptr, kImgConvertSource,
            "CImgConvert::createDC() cannot CreateCompatibleBitmap() failed error = %d %s", ENOMEM,
            PDebug::GetWindowsLastErrorString(ENOMEM).c_str());
    return memDC_.get();
}

void CImgConvert::destroyDc() {
    if (!memDC_) {
        VK_FAIL(0, kImgConvertSource, "CImgConvert::destroyDc() : memDC_ was not loaded");
        return;
    }
    memDC_.reset();
}

bool CImgConvert::loadFromDc() {
    std::lock_guard guard(ImageBackend::lock());
    if (!memDC_)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::loadFromDc() : memDC_ was not loaded");
    image_ = toRaster(memDC_->bitmap());
    pendingJpeg_.clear();
    monoChrome_ = false;
    lastError_ = kImgOk;
    return true;
}

std::unique_ptr<velkora::gdi::Bitmap> CImgConvert::GetHBITMAP() {
    if (!needImage("GetHBITMAP")) return nullptr;
    std::lock_guard guard(ImageBackend::lock());
    if (!decodePending()) return nullptr;
    return std::make_unique<velkora::gdi::Bitmap>(toBitmap(*image_));
}

bool CImgConvert::saveMetafile(StorageIO* sio) {
    const char* name = sio->GetName();
    if (image_ && !memDC_) {
        if (!decodePending()) return false;
        if (!createDC(image_->width, image_->height))
            return VK_FAIL(false, kImgConvertSource, "CImgConvert::save() cannot createDC fname %s",
                           name);
        // The held image is drawn onto the new surface, which the metafile copies.
        std::lock_guard guard(ImageBackend::lock());
        memDC_->StretchDIBits(0, 0, image_->width, image_->height, toBitmap(*image_));
    }
    if (!memDC_)
        return VK_FAIL(false, kImgConvertSource, "CImgConvert::save() no image in memDC_ fname %s",
                       name);
    const velkora::gdi::Bitmap surface = memDC_->bitmap();
    velkora::gdi::MetafileDC metafile(
        {surface.width, surface.height, 96, 96, 24, velkora::gdi::DT_METAFILE});
    metafile.SetWindowOrgEx(0, 0);
    metafile.SetWindowExtEx(surface.width, surface.height);
    metafile.StretchDIBits(0, 0, surface.width, surface.height, surface);
    const std::vector<uint8_t> bits = metafile.close();
    if (sio->Write(reinterpret_cast<const char*>(bits.data()), unsigned(bits.size())) !=
        int(bits.size()))
        return VK_FAIL(
            false, kImgConvertSource,
            "ImgConvert::ic_WriteFunction() : cannot write handle = %d buffer = %p size = "
            "%d error = %d",
            0, static_cast<const void*>(bits.data()), int(bits.size()), sio->GetError());
    return true;
}

bool CImgConvert::needImage(const char* operation) {
    if (image_ || loadFromDc()) return true;
    return VK_FAIL(false, kImgConvertSource, "CImgConvert::%s() : image was not loaded", operation);
}

bool CImgConvert::load(StorageIO* sio) {
    std::lock_guard guard(ImageBackend::lock());
    if (!sio) return VK_FAIL(false, kImgConvertSource, "CImgConvert::load() sio == NULL");
    const long size = sio->Size();
    if (size < 1)
        return VK_FAIL(false, kImgConvertSource, "CImgConvert::load() Empty file sio->Size() <= 0");
    image_.reset();
    monoChrome_ = false;
    const std::string extension = extensionOf(sio->GetName());
    const Codec* codec = extension.empty() ? nullptr : ImageBackend::codec(extension.substr(1));
    if (!codec) {
        lastError_ = kImgUnknownFormat;
        return VK_FAIL(
            false, kImgConvertSource,
            "CImgConvert::load() gflFormatIsReadableByName() unknown format code = %d %s "
            "file %s",
            lastError_, imgErrorString(lastError_), sio->GetName());
    }
    // The stream's own content is decoded, never the file of the same name:
    // a memory stream may hold other bytes than the file on disk.
    Bytes bytes;
    Raster raster;
    pendingJpeg_.clear();
    lastError_ = readWhole(*sio, size, bytes);
    const bool deferred = std::string_view(codec->name) == "jpeg";
    try {
        if (lastError_ == kImgOk)
            lastError_ = deferred ? readJpegHeader(bytes.data(), bytes.size(), raster)
                                  : codec->decode(bytes.data(), bytes.size(), raster);
    } catch (const std::bad_alloc&) {
        lastError_ = kImgNoMemory;
    }
    if (lastError_ != kImgOk)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::load() gflLoadBitmap() error code = %d %s file %s", lastError_,
                       imgErrorString(lastError_), sio->GetName());
    image_ = std::move(raster);
    if (deferred) {
        pendingJpeg_ = std::move(bytes);
        pendingName_ = sio->GetName();
    }
    return true;
}

bool CImgConvert::decodePending(int minWidth, int minHeight) {
    if (pendingJpeg_.empty()) return true;
    Raster raster;
    try {
        lastError_ =
            decodeJpeg(pendingJpeg_.data(), pendingJpeg_.size(), raster, minWidth, minHeight);
    } catch (const std::bad_alloc&) {
        lastError_ = kImgNoMemory;
    }
    pendingJpeg_.clear();
    if (lastError_ != kImgOk) {
        image_.reset();
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::load() gflLoadBitmap() error code = %d %s file %s", lastError_,
                       imgErrorString(lastError_), pendingName_.c_str());
    }
    raster.dpiX = image_->dpiX; // as the header gave them or as they were set since
    raster.dpiY = image_->dpiY;
    image_ = std::move(raster);
    return true;
}

bool CImgConvert::load(const char* fname) {
    if (!fname) return VK_FAIL(false, kImgConvertSource, "CImgConvert::load() fname == NULL");
    std::lock_guard guard(ImageBackend::lock());
    image_.reset();
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!sio) return VK_FAIL(false, kImgConvertSource, "ImgConvert::load() : cannot create sio");
    if (sio->Open(fname, STORAGE_IO_OPEN_READ) != 0)
        return VK_FAIL(false, kImgConvertSource,
                       "ImgConvert::load() sio->Open() : cannot open file");
    return load(sio.get());
}

bool CImgConvert::save(StorageIO* sio) {
    if (!sio) return VK_FAIL(false, kImgConvertSource, "CImgConvert::save() sio == NULL");
    const std::string extension = extensionOf(sio->GetName());
    if (extension.empty())
        return VK_FAIL(false, kImgConvertSource, "CImgConvert::save() wrong file extension == %s",
                       sio->GetName());
    if (isMetafileExtension(extension)) return saveMetafile(sio);
    if (!image_ && !loadFromDc())
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::save() GflBitmap == NULL && loadFromDc() == false fname %s",
                       sio->GetName());
    std::lock_guard guard(ImageBackend::lock());
    const Codec* codec = ImageBackend::codec(extension.substr(1));
    if (!codec) {
        lastError_ = kImgUnknownFormat;
        return VK_FAIL(
            false, kImgConvertSource,
            "CImgConvert::save() gflFormatIsWritableByName() unknown format code = %d %s "
            "file %s",
            lastError_, imgErrorString(lastError_), sio->GetName());
    }
    if (!decodePending()) return false;
    Bytes bytes;
    try {
        lastError_ = codec->encode(*image_, bytes);
    } catch (const std::bad_alloc&) {
        lastError_ = kImgNoMemory;
    }
    if (lastError_ == kImgOk && sio->Write(reinterpret_cast<const char*>(bytes.data()),
                                           unsigned(bytes.size())) != int(bytes.size())) {
        VK_FAIL(0, kImgConvertSource,
                "ImgConvert::ic_WriteFunction() : cannot write handle = %d buffer = %p size = %d "
                "error = %d",
                0, static_cast<void*>(bytes.data()), int(bytes.size()), sio->GetError());
        lastError_ = kImgWriteError;
    }
    if (lastError_ != kImgOk)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::save() gflSaveBitmapIntoHandle() failed code = %d %s file %s",
                       lastError_, imgErrorString(lastError_), sio->GetName());
    return true;
}

bool CImgConvert::save(const char* fname) {
    if (!fname) return VK_FAIL(false, kImgConvertSource, "CImgConvert::save() fname == NULL");
    if (!image_ && !loadFromDc())
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::save() Nothing to save GflBitmap == NULL && loadFromDc() == "
                       "false file %s",
                       fname);
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!sio)
        return VK_FAIL(false, kImgConvertSource, "CImgConvert::save() cannot create sio file %s",
                       fname);
    if (sio->Open(fname, STORAGE_IO_OPEN_CREATE) != 0)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::save() sio->Open cannot open file %s", fname);
    if (!save(sio.get())) return false;
    // The file is written by Flush; a failure there (already reported) is a
    // failed save.
    const bool flushed = sio->Flush() == 0;
    return sio->Close() == 0 && flushed;
}

int CImgConvert::getImageWidth() {
    return needImage("getImageWidth") ? image_->width : 0;
}
int CImgConvert::getImageHeight() {
    return needImage("getImageHeight") ? image_->height : 0;
}
bool CImgConvert::isGrayImage() {
    return needImage("isGrayImage") && image_->components == 1;
}
int CImgConvert::getBitsPerComponent() {
    return needImage("getBitsPerComponent") ? 8 : 0;
}
int CImgConvert::getComponentsPerPixel() {
    return needImage("getComponentsPerPixel") ? image_->components : 0;
}
int CImgConvert::getImageResolutionX() {
    return needImage("getImageResolutionX") ? image_->dpiX : 0;
}
int CImgConvert::getImageResolutionY() {
    return needImage("getImageResolutionY") ? image_->dpiY : 0;
}

bool CImgConvert::setImageResolution(int x, int y) {
    if (y == -1) y = x;
    if (x < 1 || y < 1 || x > kMaxResolution || y > kMaxResolution)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::setImageResolution() : Wrong x_resolution_ppi = %d, "
                       "y_resolution_ppi = %d",
                       x, y);
    if (!needImage("setImageResolution")) return false;
    image_->dpiX = x;
    image_->dpiY = y;
    return true;
}

bool CImgConvert::resizeImage(unsigned width, unsigned height) {
    std::lock_guard guard(ImageBackend::lock());
    if (width == 0 || height == 0 || uint64_t(width) * height > kMaxPixels)
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::resizeImage() : Wrong size width = %u, height = %u", width,
                       height);
    if (!needImage("resizeImage") || !decodePending(int(width), int(height))) return false;
    try {
        image_ = resample(*image_, int(width), int(height));
        lastError_ = kImgOk;
    } catch (const std::bad_alloc&) {
        lastError_ = kImgNoMemory;
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::resizeImage() gflResize() failed code = %d %s", lastError_,
                       imgErrorString(lastError_));
    }
    return true;
}

bool CImgConvert::setMonoChrome(bool mono) {
    std::lock_guard guard(ImageBackend::lock());
    if (mono == monoChrome_) return true;
    if (!needImage("setMonoChrome") || !decodePending()) return false;
    try {
        if (mono && image_->components == 3) image_ = toGrey(*image_);
        if (!mono && image_->components == 1) image_ = toRgb(*image_);
        lastError_ = kImgOk;
    } catch (const std::bad_alloc&) {
        lastError_ = kImgNoMemory;
        return VK_FAIL(false, kImgConvertSource,
                       "CImgConvert::setMonoChrome() gflChangeColorDepth() _MonoChromeMode = %d "
                       "failed code = %d %s",
                       int(mono), lastError_, imgErrorString(lastError_));
    }
    // The mode follows the image only once it was converted.
    monoChrome_ = mono;
    return true;
}
