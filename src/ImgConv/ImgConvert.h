#pragma once
// Image conversion: loads an image from a byte stream or a named file,
// answers its size, colour layout and resolution, resizes it, turns it grey
// and saves it into a stream in the format named by the stream's file
// extension (.jpg/.jpeg, .png, .gif, .bmp).
//
//   std::unique_ptr<IImgConvert> image(IImgConvert::get());
//   image->load("photo.jpg");
//   image->resizeImage(800, 600);
//   image->setImageResolution(72, -1);
//   image->save(sio); // sio->GetName() ends in ".png"
//
// Every failure is reported (source ImgConv/ImgConvert) and gives false, null
// or 0; the converter stays usable.
class StorageIO;

class IImgConvert {
public:
    // A new converter owned by the caller; null if it cannot be allocated.
    static IImgConvert* get();

    IImgConvert() = default;
    virtual ~IImgConvert() = default;

    virtual bool load(StorageIO* sio) = 0;
    virtual bool load(const char* fname) = 0;
    virtual bool save(StorageIO* sio) = 0;
    virtual bool save(const char* fname) = 0;
    virtual int getImageWidth() = 0;
    virtual int getImageHeight() = 0;
    virtual bool resizeImage(unsigned width, unsigned height) = 0;
    virtual bool isGrayImage() = 0;
    // True turns the image grey, false back into colour.
    virtual bool setMonoChrome(bool mono) = 0;
    virtual int getBitsPerComponent() = 0;
    virtual int getComponentsPerPixel() = 0;
    // Pixels per inch; 0 when the image carries none.
    virtual int getImageResolutionX() = 0;
    virtual int getImageResolutionY() = 0;
    // y = -1 takes x for both.
    virtual bool setImageResolution(int x_resolution_ppi, int y_resolution_ppi) = 0;

protected:
    IImgConvert(const IImgConvert&) = default;
    IImgConvert& operator=(const IImgConvert&) = default;
};
