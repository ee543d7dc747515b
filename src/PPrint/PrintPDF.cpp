#include "PPrint/PrintPDF.h"

#include "PLib/Report.h"
#include "PPrint/EncodedImage.h"
#include "PPrint/PdfFonts.h"
#include "PPrint/PrintErrors.h"
#include "PPrint/ReportSources.h"
#include "Platform/Clock.h"
#include "velkora/StorageIO.h"

#include <climits>

using namespace velkora::pprint;

namespace {
constexpr int kPageTree = 1, kCatalog = 2, kResources = 3, kInfo = 4;

} // namespace

PPrintPDF::PPrintPDF(StorageIO* sio) : PPrintBase(sio) {
    if (!sio) VK_WARN(0, kPrintPDFSource, "PPrintPDF::PPrintPDF _sio == NULL ");
}

double PPrintPDF::points(int units) const {
    return units * 72.0 / (page_.unitsPerMm * 25.4);
}

double PPrintPDF::ToDeviceX(int x) {
    return points(page_.left + x + (layout_.drawing ? layout_.drawingX : 0));
}

double PPrintPDF::ToDeviceY(int y) {
    return points(page_.height) -
           points(y + listOffset_ + (layout_.drawing ? layout_.drawingY : 0));
}

int PPrintPDF::GetImageKind(int sourceFormat, int components) {
    int kind = sourceFormat;
    if (sourceFormat == 3 || sourceFormat == 6)
        kind = PPRINT_IMAGE_JPEG;
    else if (sourceFormat == 4 || sourceFormat == 5)
        kind = PPRINT_IMAGE_PNG;
    if (kind == PPRINT_IMAGE_PNG && components != 3) kind = PPRINT_IMAGE_JPEG;
    return kind;
}

int PPrintPDF::Print() {
    const char* name = sio_ ? sio_->GetName() : nullptr;
    if (!sio_ || !name || !*name)
        return VK_FAIL(kErrWrite, kPrintPDFSource, "PPrint: Can't open file \"%s\"",
                       name ? name : "NULL");
    out_ = std::make_unique<PdfOutput>([this](const char* data, size_t size) {
        while (size > 0) {
            const unsigned chunk = static_cast<unsigned>(std::min<size_t>(size, INT_MAX));
            if (sio_->Write(data, chunk) != static_cast<int>(chunk)) return false;
            data += chunk;
            size -= chunk;
        }
        return true;
    });
    fonts_ = std::make_unique<PdfFontSet>(*out_, embedFonts_);
    content_ = std::make_unique<PdfContent>(*out_);
    objects_.clear();
    pageObjects_.clear();
    hasImages_ = false;
    for (int i = 0; i < kInfo; ++i)
        out_->newObject();
    out_->write("%PDF-1.3\n%\xC0\xC1\xC2\xC3\n");
    writeInfo();
    addFonts();
    writeImages();
    writePages();
    writeResources();
    fonts_->write();
    writePageTree();
    out_->beginObject(kCatalog);
    out_->format("<</Type/Catalog\n/Pages %i 0 R\n>>\n", kPageTree);
    out_->endObject();
    out_->finish(kCatalog, kInfo);
    const bool failed = out_->failed();
    content_.reset();
    fonts_.reset();
    out_.reset();
    if (failed) return VK_FAIL(kErrWrite, kPrintPDFSource, "PPrint: Can't write file \"%s\"", name);
    if (sio_->Flush() < 0)
        return VK_FAIL(kErrWrite, kPrintPDFSource, "PPrint: Can't open file \"%s\"", name);
    return 0;
}

void PPrintPDF::writeInfo() {
    const auto now = velkora::platform::utcNow();
    out_->beginObject(kInfo);
    out_->format(
        "<</CreationDate (D:%04d%02d%02d%02d%02d%02dZ)\n/Producer (Velkora PdfWriter)\n>>\n",
        now.year, now.month, now.day, now.hour, now.minute, now.second);
    out_->endObject();
}

// Fonts are written after the pages, which decide what they hold.
void PPrintPDF::addFonts() {
    for (const auto& command : body_)
        if (command->CommandType == POT_FONT)
            fonts_->add(static_cast<const PPrint_Font&>(*command));
}

void PPrintPDF::writeImages() {
    for (const auto& command : body_) {
        if (command->CommandType != POT_IMAGE) continue;
        const auto& image = static_cast<const PPrint_Image&>(*command);
        if (image.data.empty()) continue;
        const int number = out_->newObject();
        std::string entries;
        char line[160];
        snprintf(line, sizeof line,
                 "/Type/XObject\n/Subtype/Image\n/Width %i\n/Height %i\n/BitsPerComponent %i\n"
                 "/ColorSpace/Device%s\n",
                 image.width, image.height, image.bitsPerComponent,
                 image.components == 1   ? "Gray"
                 : image.components == 4 ? "CMYK"
                                         : "RGB");
        entries = line;
        out_->beginObject(number);
        if (image.kind == PPRINT_IMAGE_PNG) {
            snprintf(
                line, sizeof line,
                "/Filter[/FlateDecode]\n/DecodeParms[<</Predictor 15/Colors %i/Columns %i>>]\n",
                image.components, image.width);
            entries += line;
            const std::string pixels = pngImageData(image.data);
            out_->writeStream(entries, pixels.data(), pixels.size(), false);
        } else {
            entries += "/Filter[/DCTDecode]\n/DecodeParms[<<>>]\n";
            out_->writeStream(entries, image.data.data(), image.data.size(), false);
        }
        out_->endObject();
        objects_[&image] = number;
        hasImages_ = true;
    }
}

void PPrintPDF::writeResources() {
    out_->beginObject(kResources);
    out_->write("<<");
    out_->write("/ProcSet[/PDF");
    const std::vector<int> fonts = fonts_->resources();
    if (!fonts.empty()) out_->write("/Text");
    if (hasImages_) out_->write("/ImageB/ImageC/ImageI");
    out_->write("]\n");
    if (!fonts.empty()) {
        out_->write("/Font<<");
        for (int font : fonts)
            out_->format("/F%i %i 0 R\n", font, font);
        out_->write(">>\n");
    }
    if (hasImages_) {
        out_->write("/XObject<<");
        for (const auto& command : body_)
            if (const auto found = objects_.find(command.get()); found != objects_.end())
                out_->format("/I%i %i 0 R\n", found->second, found->second);
        out_->write(">>\n");
    }
    out_->write(">>\n");
    out_->endObject();
}

void PPrintPDF::writePages() {
    const PPrintLayout recorded = layout_;
    const int recordedPage = pageNumber_;
    layout_ = PPrintLayout{};
    pageNumber_ = 0;
    bool open = false;
    // By index: a producer run while writing may append a font to the body.
    for (size_t i = 0; i < body_.size(); ++i) {
        const PPrint_Command& command = *body_[i];
        if (command.CommandType == POT_NEW_PAGE) {
            if (open) endPage();
            applyToLayout(command);
            beginPage();
            open = true;
            continue;
        }
        if (open) WriteCommand(command);
        applyToLayout(command);
    }
    if (open) endPage();
    layout_ = recorded;
    pageNumber_ = recordedPage;
}

void PPrintPDF::beginPage() {
    ++pageNumber_;
    pageObject_ = out_->newObject();
    contentObject_ = out_->newObject();
    out_->beginObject(contentObject_);
    out_->beginStream();
    content_->begin();
    rerunProducers();
    listOffset_ = page_.top;
    writeList(header_, headerStart_);
    listOffset_ = page_.top + headerHeight();
}

void PPrintPDF::endPage() {
    const bool drawing = layout_.drawing;
    layout_.drawing = false;
    listOffset_ = page_.height - page_.bottom - footerHeight();
    writeList(footer_, footerStart_);
    layout_.drawing = drawing;
    content_->end();
    out_->endStream();
    out_->endObject();
    out_->beginObject(pageObject_);
    out_->format("<</Type/Page\n/Parent %i 0 R\n/Resources %i 0 R\n/MediaBox[0 0 %f %f]\n"
                 "/Contents[%i 0 R]\n>>\n",
                 kPageTree, kResources, points(page_.width), points(page_.height), contentObject_);
    out_->endObject();
    pageObjects_.push_back(pageObject_);
}

void PPrintPDF::writePageTree() {
    out_->beginObject(kPageTree);
    out_->format("<</Type/Pages\n/Count %i\n/Kids[", static_cast<int>(pageObjects_.size()));
    for (int page : pageObjects_)
        out_->format("%i 0 R\n", page);
    out_->write("]>>\n");
    out_->endObject();
}
