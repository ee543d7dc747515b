// Report images: each file is converted once to JPEG or PNG and kept in the
// body list; later uses refer to it.
#include "Gdi/DeviceContext.h"
#include "Gdi/GdiObjects.h"
#include "Gdi/Metafile.h"
#include "PLib/Report.h"
#include "PPrint/EncodedImage.h"
#include "PPrint/PrintBase.h"
#include "PPrint/PrintErrors.h"
#include "PPrint/ReportSources.h"
#include "velkora/ImgConvert.h"
#include "velkora/StorageIO.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace velkora::pprint;

namespace {

// The format is judged only by the ending of the name, never by the bytes, and any ending not
// listed, or a name too short to hold one, counts as kOther.
enum SourceFormat { kJpeg = 1, kPng = 2, kBmp = 3, kWmf = 4, kGif = 5, kOther = 6 };

// The comparison ignores case, so "PHOTO.JPG" matches ".jpg"; a name shorter than the ending never
// matches.
bool endsWith(const std::string& name, const char* ending) {
    const size_t n = strlen(ending);
    return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, ending) == 0;
}

int sourceFormatOf(const std::string& name) {
    // Five bytes is the shortest name that can carry a four-byte ending plus one character, e.g.
    // "a.png"; a bare ".png" is kOther.
    if (name.size() < 5) return kOther;
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return kJpeg;
    if (endsWith(name, ".png")) return kPng;
    if (endsWith(name, ".bmp")) return kBmp;
    if (endsWith(name, ".wmf")) return kWmf;
    if (endsWith(name, ".gif")) return kGif;
    return kOther;
}

// The name whose extension makes the converter write the kind asked for.
std::string convertedName(const std::string& name, int sourceFormat, int kind) {
    // Only a change of format gets a new name, e.g. "img/logo.bmp" asked as JPEG becomes
    // "img/logo_Pprn.jpeg", while "logo.png" asked as PNG, or any other kind, keeps its name.
    const char* ending = nullptr;
    if (kind == PPRINT_IMAGE_JPEG && sourceFormat != kJpeg)
        ending = "_Pprn.jpeg";
    else if (kind == PPRINT_IMAGE_PNG && sourceFormat != kPng)
        ending = "_Pprn.png";
    if (!ending) return name;
    // A dot counts only after the last slash, so "dir.v2/photo" becomes "dir.v2/photo_Pprn.png"
    // instead of being cut inside the directory name.
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasDot ? name.substr(0, dot) : name) + ending;
}

// Plays a metafile (plain, placeable or enhanced) over a white surface of
// the converter, width by height pixels; the surface becomes its image.
bool playMetafile(IImgConvert& converter, StorageIO& source, int width, int height) {
    // The whole metafile is read into memory first; an empty source or a short read gives false
    // before any surface is made.
    const long size = source.Size();
    if (size <= 0) return false;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (source.GetData(data.data(), static_cast<unsigned long>(size)) != size) return false;
    velkora::gdi::HDC dc = converter.createDC(width, height);
    if (!dc) return false;
    // The white brush and pen fill the whole surface first, so whatever the metafile leaves
    // unpainted comes out white.
    dc->SelectObject(velkora::gdi::GetStockObject(velkora::gdi::WHITE_BRUSH));
    dc->SelectObject(velkora::gdi::GetStockObject(velkora::gdi::WHITE_PEN));
    dc->Rectangle(0, 0, width, height);
    return velkora::PlayMetafileInto(*dc, data.data(), data.size(), {0, 0, width, height});
}

// A metafile the writer embeds as it is: its bytes whole, and as pixel size
// its printed size at 72 pixels per inch.
bool keepMetafile(StorageIO& source, int width, int height, int unitsPerMm, PPrint_Image& image) {
    // The writer gets the bytes unchanged, but only once they are recognised as some metafile
    // kind.
    const long size = source.Size();
    if (size <= 0) return false;
    image.data.resize(static_cast<size_t>(size));
    if (source.GetData(image.data.data(), static_cast<unsigned long>(size)) != size ||
        velkora::metafileKind(image.data.data(), image.data.size()) ==
            velkora::MetafileKind::Unknown)
        return false;
    image.kind = PPRINT_IMAGE_METAFILE;
    // Units become pixels at 72 per inch, rounded to nearest: with 10 units per mm and width 2100,
    // (151200 + 127) / 254 gives 595; the floor of 1 keeps a tiny print size from giving a
    // zero-pixel image.
    image.width = std::max(1, (width * 72 * 10 / unitsPerMm + 127) / 254);
    image.height = std::max(1, (height * 72 * 10 / unitsPerMm + 127) / 254);
    return true;
}

// The bytes of a converted image, and what they actually encode.
bool encode(IImgConvert& converter, const std::string& name, PPrint_Image& image) {
    // A memory stream receives the converted bytes, so no converted file is left on disk.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out)
        return VK_FAIL(false, kPrintBaseSource,
                       "PPrintBase::CreateImage() : GetStorageIO::Get() failed");
    // A fresh stream: the converted bytes never mix with a file of that name.
    if (out->Open(name.c_str(), STORAGE_IO_OPEN_CREATE) != 0)
        return VK_FAIL(false, kPrintBaseSource,
                       "PPrintBase::CreateImage() : sio->Open ( %s, STORAGE_IO_OPEN_RW ) failed",
                       name.c_str());
    if (!converter.save(out.get()))
        return VK_FAIL(false, kPrintBaseSource,
                       "PPrintBase::CreateImage() : converter->save ( sio ) failed %s",
                       name.c_str());
    const long size = out->Size();
    if (size <= 0)
        return VK_FAIL(false, kPrintBaseSource,
                       "PPrintBase::CreateImage() : sio->GetData ( %p, %d )",
                       static_cast<void*>(nullptr), static_cast<int>(size));
    image.data.resize(static_cast<size_t>(size));
    if (out->GetData(image.data.data(), static_cast<unsigned long>(size)) != size)
        return VK_FAIL(false, kPrintBaseSource,
                       "PPrintBase::CreateImage() : sio->GetData ( %p, %d )",
                       static_cast<void*>(image.data.data()), static_cast<int>(size));
    // The header is read back by the kind asked for, PNG or otherwise JPEG, and the pixel size,
    // bit depth and components recorded come from the encoded bytes, not from the print size.
    EncodedImageInfo info;
    const bool readable = image.kind == PPRINT_IMAGE_PNG ? readPngInfo(image.data, info)
                                                         : readJpegInfo(image.data, info);
    if (!readable)
        return VK_FAIL(false, kPrintBaseSource,
                       "PPrintBase::CreateImage() : converter->save ( sio ) failed %s",
                       name.c_str());
    image.width = info.width;
    image.height = info.height;
    image.bitsPerComponent = info.bitsPerComponent;
    image.components = info.components;
    return true;
}

} // namespace

// The result is owned by the body list, so callers must not delete it; it stays valid as long as
// the body list keeps the entry.
const PPrint_Image* PPrintBase::createImage(StorageIO* source, int width, int height, int grey) {
    if (!source)
        return VK_FAIL(nullptr, kPrintBaseSource, "PPrintBase::CreateImage() : null param");
    const std::string name = source->GetName();
    const bool mono = grey != 0;
    // Lookup is a linear scan of the body list by name and grey flag; the first match is returned
    // whatever width and height are asked now, so the same file in colour and in grey becomes two
    // entries.
    for (const auto& command : body_) {
        if (command->CommandType != POT_IMAGE) continue;
        const auto& known = static_cast<const PPrint_Image&>(*command);
        if (known.name == name && known.grey == mono) return &known;
    }
    // The size check follows the lookup, so a width or height below 1 can only reuse an image
    // already made and otherwise fails as if the image were missing.
    if (width < 1 || height < 1)
        return VK_FAIL(nullptr, kPrintBaseSource, "PPrint: Can't find image \"%s\"", name.c_str());
    const int format = sourceFormatOf(name);
    auto image = std::make_unique<PPrint_Image>();
    image->name = name;
    image->grey = mono;
    // A WMF stays a metafile only when the writer's kind for that format at three components is
    // metafile; otherwise it is played into pixels below.
    if (format == kWmf && GetImageKind(format, 3) == PPRINT_IMAGE_METAFILE) {
        if (!keepMetafile(*source, width, height, page_.unitsPerMm, *image))
            return VK_FAIL(nullptr, kPrintBaseSource, "PPrint: Can't find image \"%s\"",
                           name.c_str());
        body_.push_back(std::move(image));
        return static_cast<const PPrint_Image*>(body_.back().get());
    }
    // The converter is released on every return, after its output has been copied into the image.
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    if (!converter)
        return VK_FAIL(nullptr, kPrintBaseSource,
                       "PPrintBase::CreateImage() : IImgConvert::get() failed ");
    const bool loaded =
        format == kWmf ? playMetafile(*converter, *source, width, height) : converter->load(source);
    if (!loaded)
        return VK_FAIL(nullptr, kPrintBaseSource, "PPrint: Can't find image \"%s\"", name.c_str());
    // Grey output forces one component, so the writer picks its kind for a one-component image
    // whatever the source holds.
    if (mono) converter->setMonoChrome(true);
    converter->setImageResolution(72, -1);
    const int components = mono ? 1 : converter->getComponentsPerPixel();
    image->kind = static_cast<PPrintImageKind>(GetImageKind(format, components));
    // The failure was already reported inside encode; the half-filled image is dropped and the
    // body list is left unchanged.
    if (!encode(*converter, convertedName(name, format, image->kind), *image)) return nullptr;
    body_.push_back(std::move(image));
    return static_cast<const PPrint_Image*>(body_.back().get());
}

const PPrint_Image* PPrintBase::createImage(const char* fileName, int width, int height, int grey) {
    if (!fileName)
        return VK_FAIL(nullptr, kPrintBaseSource, "PPrint: Can't find image \"%s\"", "NULL");
    // The file stream lives only for this call; createImage keeps the name and the bytes, not the
    // stream.
    std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_FILE));
    if (!file || file->Open(fileName, STORAGE_IO_OPEN_READ) != 0)
        return VK_FAIL(nullptr, kPrintBaseSource, "PPrint: Can't find image \"%s\"", fileName);
    return createImage(file.get(), width, height, grey);
}

int PPrintBase::checkImagePlace(int tab) {
    // The tab is checked before the drawing state, so a bad tab reports its own error even inside
    // a drawing.
    if (int code = checkTab(tab, "PrintImage")) return code;
    if (layout_.drawing)
        return VK_FAIL(kErrWithinDrawing, kPrintBaseSource,
                       "PPrint: Wrong using function \"%s\" within drawing.", "PrintImage");
    return 0;
}

int PPrintBase::placeImage(int tab, const PPrint_Image* image, int width, int height) {
    // A null image means creation failed and was reported; returning here leaves the layout
    // untouched.
    if (!image) return kErrImage;
    // Room is made before the command is added, so a page break can come first and the image then
    // starts at the top of the new page, at the tab's x position.
    makeRoom(height);
    return AddCommand(
        std::make_unique<PPrint_Print_Image>(image, tab, tabPosition(tab), width, height));
}

int PPrintBase::checkImageDraw() {
    // Images with coordinates are only accepted while a drawing area is open.
    if (!layout_.drawing)
        return VK_FAIL(kErrOutsideDrawing, kPrintBaseSource,
                       "PPrint: Wrong using function \"%s\" outside drawing", "DrawImage");
    return 0;
}

int PPrintBase::drawImage(int x, int y, const PPrint_Image* image, int width, int height) {
    if (!image) return kErrImage;
    // The coordinates go in as given, with no room made, since a drawing's items are placed inside
    // its fixed area.
    return AddCommand(std::make_unique<PPrint_Draw_Image>(image, x, y, width, height));
}

int PPrintBase::PrintImage(int tab, StorageIO* image, int width, int height, int grey) {
    // The check runs before createImage, so a misplaced call never loads or converts a file.
    if (int code = checkImagePlace(tab)) return code;
    return placeImage(tab, createImage(image, width, height, grey), width, height);
}

int PPrintBase::PrintImage(int tab, const char* fileName, int width, int height, int grey) {
    if (int code = checkImagePlace(tab)) return code;
    return placeImage(tab, createImage(fileName, width, height, grey), width, height);
}

int PPrintBase::DrawImage(int x, int y, StorageIO* image, int width, int height, int grey) {
    // As with PrintImage, a call outside a drawing fails before any image is loaded.
    if (int code = checkImageDraw()) return code;
    return drawImage(x, y, createImage(image, width, height, grey), width, height);
}

int PPrintBase::DrawImage(int x, int y, const char* fileName, int width, int height, int grey) {
    if (int code = checkImageDraw()) return code;
    return drawImage(x, y, createImage(fileName, width, height, grey), width, height);
}
