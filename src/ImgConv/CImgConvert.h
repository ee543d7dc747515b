#pragma once
// The converter behind IImgConvert, on the process's image back-end.
#include "ImgConv/Codecs.h"
#include "ImgConv/ImgConvert.h"
#include "ImgConv/Raster.h"

#include "Gdi/RasterDC.h"

#include <optional>
#include <string>

class CImgConvert : public IImgConvert {
public:
    CImgConvert();
    ~CImgConvert() override;
    CImgConvert(const CImgConvert&) = delete;
    CImgConvert& operator=(const CImgConvert&) = delete;

    velkora::gdi::HDC createDC(int sizeX, int sizeY) override;
    bool load(StorageIO* sio) override;
    bool load(const char* fname) override;
    bool save(StorageIO* sio) override;
    bool save(const char* fname) override;
    std::unique_ptr<velkora::gdi::Bitmap> GetHBITMAP() override;
    int getImageWidth() override;
    int getImageHeight() override;
    bool resizeImage(unsigned width, unsigned height) override;
    bool isGrayImage() override;
    bool setMonoChrome(bool mono) override;
    int getBitsPerComponent() override;
    int getComponentsPerPixel() override;
    int getImageResolutionX() override;
    int getImageResolutionY() override;
    bool setImageResolution(int x_resolution_ppi, int y_resolution_ppi) override;

private:
    bool InitLib();
    bool loadFromDc();
    void destroyDc();
    bool saveMetafile(StorageIO* sio);
    // True when an image is held or could be taken from the surface;
    // otherwise reports "<operation>() : image was not loaded".
    bool needImage(const char* operation);
    // Decodes a JPEG whose decoding was put off, shrunk by the codec's own
    // scaling while it stays at least minWidth by minHeight; reported as a
    // failed load.
    bool decodePending(int minWidth = 0, int minHeight = 0);

    bool initialised_ = false;
    // The image; a JPEG's pixels stay undecoded (its bytes in pendingJpeg_)
    // until first needed, so that a shrinking resize can decode it smaller.
    std::optional<velkora::img::Raster> image_;
    velkora::img::Bytes pendingJpeg_;
    std::string pendingName_;
    int lastError_ = 0;
    std::unique_ptr<velkora::gdi::RasterDC> memDC_; // the drawing surface
    bool monoChrome_ = false;
};
