#ifndef VELKORA_IMG_CONVERT_H
#define VELKORA_IMG_CONVERT_H
/// @file
/// Image conversion: loads an image from a byte stream or a named file,
/// answers its size, colour layout and resolution, resizes it, turns it grey,
/// hands it out as a bitmap, offers a drawing surface whose content becomes
/// the image, and saves it into a stream in the format named by the stream's
/// file extension (.jpg/.jpeg, .png, .gif, .bmp) or as a Windows metafile
/// (.wmf, any case).
///
/// std::unique_ptr<IImgConvert> image(IImgConvert::get());
/// image->load("photo.jpg");
/// image->resizeImage(800, 600);
/// image->setImageResolution(72, -1);
/// image->save(sio); // sio->GetName() ends in ".png"
///
/// Every failure is reported (source ImgConv/ImgConvert) and gives false, null
/// or 0; the converter stays usable.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/GdiBitmap.h"

#include <memory>

class StorageIO;

/// An image converter (see the file's description).
class VELKORA_API IImgConvert {
public:
    /// A new converter owned by the caller; null if it cannot be allocated.
    static IImgConvert* get();

    IImgConvert() = default;
    virtual ~IImgConvert() = default;

    /// @{
    /// A drawing surface (a raster device context, white at the start) of
    /// sizeX by sizeY pixels, owned by the converter, replacing any earlier
    /// one. What is drawn becomes the image the next time one is needed.
    virtual velkora::gdi::HDC createDC(int sizeX, int sizeY) = 0;
    /// @}
    /// @{
    /// Loads the image of a stream (format by its name's extension) or of a
    /// file, replacing the current one; false when it cannot be read.
    virtual bool load(StorageIO* sio) = 0;
    virtual bool load(const char* fname) = 0;
    /// @}
    /// @{
    /// Writes the image (or what was drawn on createDC's surface) in the
    /// format of the stream's or file's extension; false when there is
    /// nothing to save or it cannot be written.
    virtual bool save(StorageIO* sio) = 0;
    virtual bool save(const char* fname) = 0;
    /// @}
    /// The image as a bitmap owned by the caller; null without an image.
    virtual std::unique_ptr<velkora::gdi::Bitmap> GetHBITMAP() = 0;
    /// @{
    /// The image's size in pixels; 0 without an image.
    virtual int getImageWidth() = 0;
    virtual int getImageHeight() = 0;
    /// @}
    /// Resamples the image to width x height pixels; false for a zero or too
    /// large size, or without an image.
    virtual bool resizeImage(unsigned width, unsigned height) = 0;
    /// True when the image has one component per pixel (grey).
    virtual bool isGrayImage() = 0;
    /// True turns the image grey, false back into colour.
    virtual bool setMonoChrome(bool mono) = 0;
    /// 8 with an image, else 0.
    virtual int getBitsPerComponent() = 0;
    /// 1 (grey) or 3 (colour) with an image, else 0.
    virtual int getComponentsPerPixel() = 0;
    /// @{
    /// Pixels per inch; 0 when the image carries none.
    virtual int getImageResolutionX() = 0;
    virtual int getImageResolutionY() = 0;
    /// @}
    /// y = -1 takes x for both.
    virtual bool setImageResolution(int x_resolution_ppi, int y_resolution_ppi) = 0;

protected:
    /// Converters are copied only by their own kind.
    IImgConvert(const IImgConvert&) = default;
    /// Converters are assigned only by their own kind.
    IImgConvert& operator=(const IImgConvert&) = default;
};

#endif // VELKORA_IMG_CONVERT_H
