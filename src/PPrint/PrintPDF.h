#pragma once
// The PDF 1.3 writer: turns a recorded document into document information,
// fonts, images, one shared resource dictionary, one deflated content stream
// per page, the page tree, the catalogue, the cross-reference table and the
// trailer.
#include "PPrint/PdfOutput.h"
#include "PPrint/PrintBase.h"

#include <map>
#include <memory>
#include <set>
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
    void writeFonts();
    void writeFontPrograms();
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
    void writeFill();
    // A text run: font, colour, matrix, string.
    int showText(const std::string& text, int fontObject, double x, double y, double angle);
    double points(int units) const;

    std::unique_ptr<velkora::pprint::PdfOutput> out_;
    std::unordered_map<const PPrint_Command*, int> objects_; // fonts and images
    // An embedded font program, shared by the fonts made from its file, and
    // the glyphs their texts show.
    struct FontProgram {
        const std::vector<unsigned char>* file = nullptr;
        bool subset = false;
        std::set<unsigned> glyphs;
    };
    std::map<int, FontProgram> programs_;                               // by object number
    std::unordered_map<const PPrint_Font*, FontProgram*> fontPrograms_; // of each font
    std::vector<int> pageObjects_;
    int pageObject_ = 0;
    int contentObject_ = 0;
    int listOffset_ = 0; // top of the list being written, in units
    bool hasFonts_ = false;
    bool hasImages_ = false;
};
