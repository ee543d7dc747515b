#pragma once
// The PDF 1.3 writer: turns a recorded document into document information,
// images, one deflated content stream per page, one shared resource
// dictionary, the fonts with their programs (after the pages, which decide
// what they hold), the page tree, the catalogue, the cross-reference table
// and the trailer.
#include "PPrint/PdfContent.h"
#include "PPrint/PdfFonts.h"
#include "PPrint/PdfOutput.h"
#include "PPrint/PrintBase.h"

#include <memory>
#include <unordered_map>

class PPrintPDF : public PPrintBase {
public:
    explicit PPrintPDF(StorageIO* sio);

    int Print() override;
    double ToDeviceX(int x) override;
    double ToDeviceY(int y) override;
    int WriteCommand(const PPrint_Command& command) override;
    int GetImageKind(int sourceFormat, int components) override;
    bool CanBreakPage() override { return true; }

private:
    void writeInfo();
    void addFonts();
    void writeImages();
    void writeResources();
    void writePages();
    void beginPage();
    void endPage();
    void writePageTree();

    int writeText(const PPrint_Text& text);
    int writeTextXY(const PPrint_Text_XY& text);
    int writeImage(const PPrint_Image* image, int x, int y, int width, int height);
    int writeLine(const PPrint_Line& line);
    int writePoints(const std::vector<PPrintPoint>& points, bool closed);
    int writeCircle(const PPrint_Circle& circle);
    void writeStroke();
    // A position in units as "x y" in points.
    std::string point(int x, int y);
    // A text of the current font and colour at (x, y) points, turned by `angle` radians.
    int showText(const std::string& text, double x, double y, double angle);
    double points(int units) const;

    std::unique_ptr<velkora::pprint::PdfOutput> out_;
    std::unique_ptr<velkora::pprint::PdfFontSet> fonts_;
    std::unique_ptr<velkora::pprint::PdfContent> content_;
    std::unordered_map<const PPrint_Command*, int> objects_; // images
    std::vector<int> pageObjects_;
    int pageObject_ = 0;
    int contentObject_ = 0;
    int listOffset_ = 0; // top of the list being written, in units
    bool hasImages_ = false;
};
