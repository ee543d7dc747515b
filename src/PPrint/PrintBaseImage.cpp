// Report images: loaded once per file name, converted to JPEG or PNG.
#include "PLib/Report.h"
#include "PLib/StorageIO.h"
#include "PPrint/PrintBase.h"
#include "PPrint/PrintErrors.h"

using namespace velkora::pprint;

namespace {
constexpr const char* kSource = "PPrint/PrintBase";
} // namespace

const PPrint_Image* PPrintBase::createImage(StorageIO* source, int, int, int) {
    VK_FAIL(kErrImage, kSource, "PPrint: Can't find image \"%s\"",
            source ? source->GetName() : "NULL");
    return nullptr;
}

const PPrint_Image* PPrintBase::createImage(const char* fileName, int, int, int) {
    VK_FAIL(kErrImage, kSource, "PPrint: Can't find image \"%s\"", fileName ? fileName : "NULL");
    return nullptr;
}

int PPrintBase::PrintImage(int tab, StorageIO* image, int width, int height, int grey) {
    return placeImage(tab, createImage(image, width, height, grey), width, height);
}
int PPrintBase::PrintImage(int tab, const char* fileName, int width, int height, int grey) {
    return placeImage(tab, createImage(fileName, width, height, grey), width, height);
}
int PPrintBase::DrawImage(int x, int y, StorageIO* image, int width, int height, int grey) {
    return drawImage(x, y, createImage(image, width, height, grey), width, height);
}
int PPrintBase::DrawImage(int x, int y, const char* fileName, int width, int height, int grey) {
    return drawImage(x, y, createImage(fileName, width, height, grey), width, height);
}
int PPrintBase::placeImage(int, const PPrint_Image*, int, int) {
    return kErrImage;
}
int PPrintBase::drawImage(int, int, const PPrint_Image*, int, int) {
    return kErrImage;
}
