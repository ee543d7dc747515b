/*
 * Records a printed document as a list of commands and tracks where the next output will land.
 * Public calls check their arguments, report failures through VK_FAIL, and queue commands with
 * AddCommand, which also updates layout_ through applyToLayout. Fonts are stored as commands in
 * body_ and referred to by their 1-based position there. Header and footer producers run into
 * their own lists while the body layout is saved, and writeList replays a list. makeRoom turns the
 * last new line into a page break when the next output would not fit.
 */
#include "PPrint/PrintBase.h"

#include "PLib/Report.h"
#include "PPrint/PrintCharsets.h"
#include "PPrint/PrintErrors.h"
#include "PPrint/ReportSources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

using namespace velkora::pprint;

// SetPaper scales these to units and swaps them unless the orientation is 1.
struct PaperSize {
    int width, height; // millimetres, portrait
};

// SetPaper indexes this table by paper number and ignores numbers outside it.
constexpr PaperSize kPapers[] = {
    {841, 1189}, {594, 841},  {420, 594}, {297, 420},  {210, 297},   {148, 210},  {105, 148},
    {148, 210},  {105, 148},  {148, 210}, {105, 148},  {1000, 1414}, {707, 1000}, {500, 707},
    {353, 500},  {250, 353},  {176, 250}, {125, 176},  {88, 125},    {62, 88},    {44, 62},
    {31, 44},    {917, 1297}, {648, 917}, {458, 648},  {324, 458},   {229, 324},  {162, 229},
    {114, 162},  {81, 114},   {57, 81},   {40, 57},    {28, 40},     {860, 1220}, {610, 860},
    {430, 610},  {305, 430},  {215, 305}, {900, 1280}, {640, 900},   {450, 640},  {320, 450},
    {225, 320},  {215, 279},  {215, 355}};

// Formatted text is cut to this many bytes; formatText's buffer is one byte larger to hold the
// NUL.
constexpr size_t kMaxFormattedText = 8191;

// The search resumes after the inserted value, so a value that contains the key is not replaced
// again.
void replaceAll(std::string& text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// Commands that put something on the page (settings and definitions do not).
bool placesOutput(int type) {
    switch (type) {
    case POT_NEW_LINE:
    case POT_TEXT:
    case POT_TEXT_XY:
    case POT_PRINT_IMAGE:
    case POT_DRAW_IMAGE:
    case POT_LINE:
    case POT_POLYLINE:
    case POT_POLYGON:
    case POT_CIRCLE:
    case POT_START_DRAWING:
        return true;
    default:
        return false;
    }
}

} // namespace

PPrintBase::PPrintBase(StorageIO* sio) : sio_(sio) {}

int PPrintBase::AddCommand(std::unique_ptr<PPrint_Command> command) {
    if (!command)
        return VK_FAIL(-1, kPrintBaseSource,
                       "PPrintBase::AddCommand() : null param _Command == NULL");
    // What is put on paper before the first page starts that page: nothing
    // printed is lost and the document has the page it shows.
    if (target_ == &body_ && pageCount_ == 0 && placesOutput(command->CommandType)) NewPage();
    // NewPage raises pageCount_ before calling AddCommand, so the nested call does not open
    // another page. The layout is updated for every list target_ points at, headers and footers
    // included.
    applyToLayout(*command);
    target_->push_back(std::move(command));
    return 0;
}

void PPrintBase::applyToLayout(const PPrint_Command& command) {
    PPrintLayout& l = layout_;
    // Moves the layout without placing anything. x is the pen position on the line, y how far down
    // the lines have advanced, and lineHeight the tallest item on the current line.
    switch (command.CommandType) {
    case POT_NEW_PAGE:
        l.x = l.y = l.lineHeight = 0;
        break;
    case POT_NEW_LINE:
        l.x = 0;
        // An empty line advances by the current font's line height; a line holding items advances
        // by its tallest item.
        l.y += l.lineHeight ? l.lineHeight : lineHeightOfFont();
        l.lineHeight = 0;
        break;
    case POT_SET_FONT: {
        const auto& set = static_cast<const PPrint_Set_Font&>(command);
        l.font = set.font;
        l.fontIndex = set.handle;
        break;
    }
    case POT_SET_TEXT_COLOR:
        l.textColor = static_cast<const PPrint_Set_Text_Color&>(command).value;
        break;
    case POT_SET_COLOR:
        l.lineColor = static_cast<const PPrint_Set_Color&>(command).value;
        break;
    case POT_SET_FILL_COLOR:
        l.fillColor = static_cast<const PPrint_Set_Fill_Color&>(command).value;
        break;
    case POT_SET_LINE_WIDTH:
        l.lineWidth = static_cast<const PPrint_Set_Line_Width&>(command).value;
        break;
    case POT_SET_LINE_STYLE:
        l.lineStyle = static_cast<const PPrint_Set_Line_Style&>(command).value;
        break;
    case POT_TEXT: {
        const auto& text = static_cast<const PPrint_Text&>(command);
        l.lineHeight = std::max(l.lineHeight, lineHeightOfFont());
        // Text leaves x at its starting position plus its width in the current font; with no font
        // the width counts as 0.
        l.x =
            text.x +
            (l.font ? l.font->textWidth(text.text.data(), text.text.size(), page_.unitsPerMm) : 0);
        break;
    }
    case POT_PRINT_IMAGE: {
        const auto& image = static_cast<const PPrint_Print_Image&>(command);
        l.lineHeight = std::max(l.lineHeight, image.height);
        l.x = image.x + image.width;
        break;
    }
    case POT_START_DRAWING: {
        const auto& drawing = static_cast<const PPrint_Start_Drawing&>(command);
        l.lineHeight = std::max(l.lineHeight, drawing.height);
        l.drawing = true;
        l.drawingX = drawing.x;
        // A drawing starts on the current line, and its height counts toward that line's height.
        l.drawingY = l.y;
        break;
    }
    case POT_STOP_DRAWING:
        l.drawing = false;
        break;
    default:
        break;
    }
}

int PPrintBase::lineHeightOfFont() const {
    // Returns 0 when no font is selected.
    return layout_.font ? layout_.font->lineHeight(page_.unitsPerMm) : 0;
}

// --- Page set-up ---

void PPrintBase::SetPaper(int paper, int orientation) {
    if (paper < 0 || paper >= static_cast<int>(std::size(kPapers))) return;
    const PaperSize& size = kPapers[paper];
    page_.paper = paper;
    page_.orientation = orientation;
    // A size in units is millimetres times unitsPerMm: 210 mm at 10 units per mm gives 2100.
    const int w = size.width * page_.unitsPerMm, h = size.height * page_.unitsPerMm;
    page_.width = orientation == 1 ? w : h;
    page_.height = orientation == 1 ? h : w;
}

void PPrintBase::SetMargins(int left, int right, int top, int bottom) {
    page_.left = left;
    page_.right = right;
    page_.top = top;
    page_.bottom = bottom;
}

int PPrintBase::GetPrintableWidth() {
    return page_.width - page_.left - page_.right;
}

int PPrintBase::GetPrintableHeight() {
    // The header and footer heights are subtracted along with the margins.
    return page_.height - page_.top - page_.bottom - headerHeight_ - footerHeight_;
}

int PPrintBase::SetCodePage(int codePage) {
    const int result = checkCodePage(codePage);
    // The code page changes only when checkCodePage returns 0; its result is returned either way.
    if (result == 0) codePage_ = codePage;
    return result;
}

bool PPrintBase::SetEmbedFonts(bool embed) {
    const bool previous = embedFonts_;
    embedFonts_ = embed;
    return previous;
}

// --- Headers and footers ---

int PPrintBase::runProducer(PPrintProducer producer, PPrintCommandList& list, PPrintLayout& start) {
    // The body layout is saved, and the producer starts from a fresh line with drawing off.
    // target_ sends its commands into list, then target_ and the body layout are restored. start
    // keeps the layout the producer began with, so writeList can replay from it.
    const PPrintLayout body = layout_;
    list.clear();
    layout_.x = layout_.y = layout_.lineHeight = 0;
    layout_.drawing = false;
    start = layout_;
    target_ = &list;
    const int height = producer(this);
    target_ = &body_;
    layout_ = body;
    return height;
}

int PPrintBase::SetHeader(PPrintProducer producer) {
    // A null producer keeps the one already set, which lets rerunProducers run both again.
    if (producer) headerProducer_ = producer;
    // The producer's return value becomes the header height that GetPrintableHeight subtracts.
    if (headerProducer_) headerHeight_ = runProducer(headerProducer_, header_, headerStart_);
    return 0;
}

int PPrintBase::SetFooter(PPrintProducer producer) {
    if (producer) footerProducer_ = producer;
    if (footerProducer_) footerHeight_ = runProducer(footerProducer_, footer_, footerStart_);
    return 0;
}

void PPrintBase::rerunProducers() {
    SetHeader(nullptr);
    SetFooter(nullptr);
}

void PPrintBase::writeList(const PPrintCommandList& list, const PPrintLayout& start) {
    const PPrintLayout body = layout_;
    // Replay starts from the layout the list was produced with, and each command moves it as
    // before; the body layout is restored afterwards.
    layout_ = start;
    for (const auto& command : list) {
        WriteCommand(*command);
        applyToLayout(*command);
    }
    layout_ = body;
}

// --- Tabs ---

int PPrintBase::SetTabTable(const int* positions, int count) {
    // A null or empty table is refused. Positions must not decrease, though equal neighbours are
    // allowed, and the message numbers the bad entry from 1.
    if (!positions || count <= 0)
        return VK_FAIL(kErrEmptyTabTable, kPrintBaseSource,
                       "PPrint: SetTabTable failed. Reversed tab positions. Array \"0x%p\" "
                       "numtabs %i",
                       static_cast<const void*>(positions), count);
    for (int i = 1; i < count; ++i)
        if (positions[i] < positions[i - 1])
            return VK_FAIL(kErrTabsNotAscending, kPrintBaseSource,
                           "PPrint: SetTabTable failed. Reversed tab positions. TabTable[%i]",
                           i + 1);
    try {
        // The table is replaced only after every check has passed.
        tabs_.assign(positions, positions + count);
    } catch (const std::bad_alloc&) {
        return VK_FAIL(kErrNoMemory, kPrintBaseSource, "No memory");
    }
    return 0;
}

int PPrintBase::checkTab(int tab, const char* function) {
    // Valid tabs run from 0 to GetTabCount() inclusive; the one past the table stands for the
    // right edge.
    if (tab < 0 || tab > GetTabCount())
        return VK_FAIL(kErrWrongTab, kPrintBaseSource, "PPrint: Wrong tab number \"%s\" %i [0..%i]",
                       function, tab, GetTabCount());
    return 0;
}

int PPrintBase::tabPosition(int tab) const {
    // With no table, every tab is at 0.
    if (tabs_.empty() || tab < 0) return 0;
    if (tab < static_cast<int>(tabs_.size())) return tabs_[static_cast<size_t>(tab)];
    // A tab past the last entry is at the printable width: a page 2100 wide with margins of 200
    // and 100 gives 1800.
    return page_.width - page_.left - page_.right;
}

int PPrintBase::GetTabPPU(int tab) {
    if (int code = checkTab(tab, "GetTabPos")) return code;
    return tabPosition(tab);
}

int PPrintBase::GetTabAt(int position) {
    // Returns the first tab at or beyond the position. Past the last tab it returns the last
    // index, and 0 when there is no table.
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] >= position) return static_cast<int>(i);
    return tabs_.empty() ? 0 : static_cast<int>(tabs_.size()) - 1;
}

int PPrintBase::GetCurrentTab() {
    return GetTabAt(layout_.x);
}

int PPrintBase::GetTabCount() {
    return static_cast<int>(tabs_.size());
}

// --- Settings stack ---

int PPrintBase::PushSettings() {
    const PPrintLayout& l = layout_;
    // Only the font handle, colours, line style and line width are saved; the position is not.
    settings_.push_back(
        {l.fontIndex, l.textColor, l.lineColor, l.fillColor, l.lineStyle, l.lineWidth});
    return 0;
}

int PPrintBase::PopSettings() {
    if (settings_.empty())
        return VK_FAIL(kErrSettingsStackEmpty, kPrintBaseSource,
                       "PPrint:Settings stack is empty. Wrong using PushSettings - PopSettings");
    const Settings s = settings_.back();
    settings_.pop_back();
    // Each value is restored through its setter, and only when it differs, so a command is queued
    // only for a real change. A saved font handle of 0 is not restored.
    if (s.font != 0 && s.font != layout_.fontIndex) SetFont(s.font);
    if (s.textColor != layout_.textColor) SetTextColor(s.textColor);
    if (s.lineColor != layout_.lineColor) SetColor(s.lineColor);
    if (s.fillColor != layout_.fillColor) SetFillColor(s.fillColor);
    if (s.lineWidth != layout_.lineWidth) SetLineWidth(s.lineWidth);
    if (s.lineStyle != layout_.lineStyle) SetLineStyle(s.lineStyle);
    return 0;
}

// --- Fonts ---

int PPrintBase::CreatePFont(const char* name, int size, int style) {
    if (!name || !*name || size <= 0)
        return VK_FAIL(kErrFontNotCreated, kPrintBaseSource,
                       "PPrint: Can't create font \"%s\", error=%d %s", name ? name : "NULL", size,
                       "wrong name or size");
    const int charset = charsetOfCodePage(codePage_);
    // A font with the same name, size, style and charset as an existing one is reused, and its
    // handle (its 1-based position in body_) is returned.
    for (size_t i = 0; i < body_.size(); ++i) {
        if (body_[i]->CommandType != POT_FONT) continue;
        const auto& font = static_cast<const PPrint_Font&>(*body_[i]);
        if (font.name == name && font.size == size && font.style == style &&
            font.charset == charset)
            return static_cast<int>(i) + 1;
    }
    int code = 0;
    // code receives create's failure value, which the message reports.
    auto font = PPrint_Font::create(name, size, style, charset, code);
    if (!font)
        return VK_FAIL(kErrFontNotCreated, kPrintBaseSource,
                       "PPrint: Can't create font \"%s\", error=%d %s", name, code,
                       "font file not readable");
    // The font is pushed straight into body_, not through AddCommand, so it neither opens the
    // first page nor changes the layout. Being last, its handle is body_.size().
    body_.push_back(std::move(font));
    return static_cast<int>(body_.size());
}

int PPrintBase::SetFont(int handle) {
    // The handle must point at a font command in body_.
    if (handle < 1 || handle > static_cast<int>(body_.size()) ||
        body_[static_cast<size_t>(handle - 1)]->CommandType != POT_FONT)
        return VK_FAIL(kErrWrongFont, kPrintBaseSource, "PPrint: Wrong font handler %i", handle);
    const int previous = layout_.fontIndex;
    const auto* font =
        static_cast<const PPrint_Font*>(body_[static_cast<size_t>(handle - 1)].get());
    AddCommand(std::make_unique<PPrint_Set_Font>(font, handle));
    return previous;
}

int PPrintBase::GetTextWidth(const char* text) {
    if (!layout_.font || !text) return 0;
    return layout_.font->textWidth(text, strlen(text), page_.unitsPerMm);
}

int PPrintBase::GetFontAscent(const char*) {
    // Returns 1 rather than 0 when no font is selected.
    return layout_.font ? layout_.font->ascent(page_.unitsPerMm) : 1;
}

int PPrintBase::GetLineHeight() {
    return layout_.font ? lineHeightOfFont() : 1;
}

int PPrintBase::GetLinesLeft() {
    const int height = lineHeightOfFont();
    if (height <= 0) return 0;
    // The number of whole lines of the current font that fit below y: printable height 2500, y 400
    // and line height 100 give 21. The result is never negative.
    return std::max(0, (GetPrintableHeight() - layout_.y) / height);
}

// --- Colours and lines ---

uint32_t PPrintBase::SetTextColor(uint32_t color) {
    // Each setter returns the value before the change. The new value reaches layout_ when
    // AddCommand applies the queued command.
    const uint32_t previous = layout_.textColor;
    AddCommand(std::make_unique<PPrint_Set_Text_Color>(color));
    return previous;
}

uint32_t PPrintBase::SetColor(uint32_t color) {
    const uint32_t previous = layout_.lineColor;
    AddCommand(std::make_unique<PPrint_Set_Color>(color));
    return previous;
}

uint32_t PPrintBase::SetFillColor(uint32_t color) {
    const uint32_t previous = layout_.fillColor;
    AddCommand(std::make_unique<PPrint_Set_Fill_Color>(color));
    return previous;
}

int PPrintBase::SetLineWidth(int width) {
    const int previous = layout_.lineWidth;
    AddCommand(std::make_unique<PPrint_Set_Line_Width>(width));
    return previous;
}

int PPrintBase::SetLineStyle(int style) {
    const int previous = layout_.lineStyle;
    AddCommand(std::make_unique<PPrint_Set_Line_Style>(style));
    return previous;
}

// --- Pages and lines ---

int PPrintBase::NewPage() {
    // Both counters move together, here and in makeRoom.
    ++pageCount_;
    ++pageNumber_;
    return AddCommand(std::make_unique<PPrint_New_Page>());
}

int PPrintBase::NewLine(int lines) {
    if (lines < 1)
        return VK_FAIL(kErrWrongLineCount, kPrintBaseSource,
                       "PPrint:NewLine failed. Wrong number of lines %i", lines);
    for (int i = 0; i < lines; ++i) {
        // Room is made before each line is added, using the height of the line it ends.
        makeRoom(layout_.lineHeight ? layout_.lineHeight : lineHeightOfFont());
        AddCommand(std::make_unique<PPrint_New_Line>());
    }
    return 0;
}

// The line begun after the most recent new line of the current page opens a
// new page in its place. A page without new lines stays as it is: what does
// not fit there is taller than a whole page.
void PPrintBase::makeRoom(int height) {
    // Only body output breaks pages; header and footer lists never do.
    if (target_ != &body_ || GetPrintableHeight() >= layout_.y + height) return;
    if (!CanBreakPage()) {
        // When CanBreakPage is false, the layout restarts at the top without a break.
        layout_.x = layout_.y = layout_.lineHeight = 0;
        return;
    }
    for (auto it = body_.rbegin(); it != body_.rend(); ++it) {
        if ((*it)->CommandType == POT_NEW_PAGE) return;
        if ((*it)->CommandType == POT_NEW_LINE) {
            *it = std::make_unique<PPrint_New_Page>();
            ++pageCount_;
            ++pageNumber_;
            layout_.y = 0;
            return;
        }
    }
}

int PPrintBase::SetPageOffset(int offset) {
    const int previous = pageOffset_;
    // Offsets below 1 are ignored; the previous offset is returned either way.
    if (offset >= 1) pageOffset_ = offset;
    return previous;
}

int PPrintBase::GetPageNumber() {
    return pageCount_;
}

char* PPrintBase::GetTotalPagesText(char* buffer, size_t size) {
    if (!buffer || size == 0) return nullptr;
    // While the page number is not past the offset, the text is empty. With offset 2, pages 1 and
    // 2 get no number and page 3 prints 1.
    if (pageNumber_ - pageOffset_ <= 0) {
        *buffer = '\0';
        return buffer;
    }
    const int n = snprintf(buffer, size, "%d", pageCount_ - pageOffset_);
    // Returns nullptr when the number does not fit in the buffer.
    return n >= 0 && static_cast<size_t>(n) < size ? buffer : nullptr;
}

char* PPrintBase::GetPageNumberText(char* buffer, size_t size) {
    if (!buffer || size == 0) return nullptr;
    if (pageNumber_ - pageOffset_ <= 0) {
        *buffer = '\0';
        return buffer;
    }
    const int n = snprintf(buffer, size, "%d", pageNumber_ - pageOffset_);
    return n >= 0 && static_cast<size_t>(n) < size ? buffer : nullptr;
}

std::string PPrintBase::pageText(const std::string& text) {
    std::string shown = text;
    char number[16];
    // Placeholders take the page number and total as they stand when the text is built; a number
    // that does not fit becomes empty.
    if (shown.find("PP_CURRENT_PAGE_NUMBER") != std::string::npos)
        replaceAll(shown, "PP_CURRENT_PAGE_NUMBER",
                   GetPageNumberText(number, sizeof number) ? number : "");
    if (shown.find("PP_TOTAL_PAGES") != std::string::npos)
        replaceAll(shown, "PP_TOTAL_PAGES", GetTotalPagesText(number, sizeof number) ? number : "");
    if (shown.size() > kMaxPageText) shown.resize(kMaxPageText);
    // Control characters below 32 become spaces, after the text is cut to kMaxPageText bytes.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return shown;
}

// --- Texts ---

int PPrintBase::formatText(std::string& text, const char* format, va_list args) {
    if (!format) return VK_FAIL(-1, kPrintBaseSource, "PPrint: null format");
    char buffer[kMaxFormattedText + 1];
    const int n = vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return VK_FAIL(-1, kPrintBaseSource, "PPrint: cannot format \"%s\"", format);
    // vsnprintf returns the full length even when it cut the text, so the length is capped: a
    // 9000-byte result keeps 8191 bytes.
    text.assign(buffer, std::min(static_cast<size_t>(n), kMaxFormattedText));
    return 0;
}

int PPrintBase::PrintText(int tab, int flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = placeText(tab, flags, format, args);
    va_end(args);
    return result;
}

int PPrintBase::placeText(int tab, int flags, const char* format, va_list args) {
    if (int code = checkTab(tab, "PrintText")) return code;
    if (layout_.drawing)
        return VK_FAIL(kErrWithinDrawing, kPrintBaseSource,
                       "PPrint: Wrong using function \"%s\" within drawing.", "PrintText");
    if (!layout_.font)
        return VK_FAIL(kErrNoFont, kPrintBaseSource, "PPrint: Font not selected. Function \"%s\"",
                       "PrintText");
    std::string text;
    if (int code = formatText(text, format, args)) return code;
    // Empty text succeeds without queuing a command.
    if (text.empty()) return 0;
    if (flags & PPRINT_TEXT_VERTICAL)
        return VK_FAIL(kErrVerticalText, kPrintBaseSource,
                       "PPrint: Print vertical text is inaccessible. Use DrawText function. Text "
                       "\"%s\"",
                       text.c_str());
    // Room is made for one line of the current font, so text that would run past the bottom moves
    // to a new page first.
    makeRoom(lineHeightOfFont());
    // The tab's position is fixed now, when the text is queued.
    return AddCommand(std::make_unique<PPrint_Text>(std::move(text), tab, tabPosition(tab),
                                                    flags | PPRINT_TEXT_HORZ));
}

int PPrintBase::DrawText(int x, int y, int flags, int angle, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = drawText(x, y, flags, angle, format, args);
    va_end(args);
    return result;
}

int PPrintBase::DrawText(int x, int y, int flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result =
        drawText(x, y, flags, (flags & PPRINT_TEXT_VERTICAL) ? 900 : 0, format, args);
    va_end(args);
    return result;
}

int PPrintBase::drawText(int x, int y, int flags, int angle, const char* format, va_list args) {
    if (!layout_.drawing)
        return VK_FAIL(kErrOutsideDrawing, kPrintBaseSource,
                       "PPrint: Wrong using function \"%s\" outside drawing", "DrawText");
    if (!layout_.font)
        return VK_FAIL(kErrNoFont, kPrintBaseSource, "PPrint: Font not selected. Function \"%s\"",
                       "DrawText");
    std::string text;
    if (int code = formatText(text, format, args)) return code;
    if (text.empty()) return 0;
    // Text that is not vertical is marked horizontal.
    if (!(flags & PPRINT_TEXT_VERTICAL)) flags |= PPRINT_TEXT_HORZ;
    return AddCommand(std::make_unique<PPrint_Text_XY>(std::move(text), x, y, flags, angle));
}

// --- Drawings ---

int PPrintBase::StartDrawing(int tab, int width, int height) {
    if (int code = checkTab(tab, "StartDrawing")) return code;
    if (layout_.drawing)
        return VK_FAIL(kErrWithinDrawing, kPrintBaseSource,
                       "PPrint: Drawing already started. Function \"%s\"", "StartDrawing");
    // The drawing's whole height must fit; if it does not, makeRoom breaks the page first.
    makeRoom(height);
    return AddCommand(std::make_unique<PPrint_Start_Drawing>(tab, tabPosition(tab), width, height));
}

int PPrintBase::StopDrawing() {
    if (!layout_.drawing)
        return VK_FAIL(kErrOutsideDrawing, kPrintBaseSource,
                       "PPrint: Drawing not started. Function \"%s\"", "StopDrawing");
    return AddCommand(std::make_unique<PPrint_Stop_Drawing>());
}

int PPrintBase::addShape(std::unique_ptr<PPrint_Command> shape, const char* function) {
    // Shapes are accepted only between StartDrawing and StopDrawing.
    if (!layout_.drawing)
        return VK_FAIL(kErrOutsideDrawing, kPrintBaseSource,
                       "PPrint: Drawing not started. Function \"%s\"", function);
    return AddCommand(std::move(shape));
}

int PPrintBase::DrawLine(int x1, int y1, int x2, int y2) {
    return addShape(std::make_unique<PPrint_Line>(x1, y1, x2, y2), "DrawLine");
}

int PPrintBase::DrawPolyline(const PPrintPoint* points, int count) {
    // A polyline needs at least two points.
    if (!points || count < 2)
        return VK_FAIL(kErrOutsideDrawing, kPrintBaseSource,
                       "PPrint: Wrong points %p count %i. Function \"%s\"",
                       static_cast<const void*>(points), count, "DrawPolyline");
    return addShape(std::make_unique<PPrint_Polyline>(points, count), "DrawPolyline");
}

int PPrintBase::DrawPolygon(const PPrintPoint* points, int count) {
    // A polygon needs at least two points, the same check as for a polyline.
    if (!points || count < 2)
        return VK_FAIL(kErrOutsideDrawing, kPrintBaseSource,
                       "PPrint: Wrong points %p count %i. Function \"%s\"",
                       static_cast<const void*>(points), count, "DrawPolygon");
    return addShape(std::make_unique<PPrint_Polygon>(points, count), "DrawPolygon");
}

int PPrintBase::DrawCircle(int x, int y, int radius) {
    return addShape(std::make_unique<PPrint_Circle>(x, y, radius), "DrawCircle");
}

void PPrintBase::AddUserData(int32_t value) {
    AddCommand(std::make_unique<PPrint_User_Data>(value));
}
