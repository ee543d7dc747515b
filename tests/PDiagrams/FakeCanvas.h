#pragma once
// A canvas that draws nothing and keeps what a diagram asked of it in data
// values: grids, lines, circles, curves and texts, for the diagram tests.
// Values map to drawing units linearly (x 10 units per value), which is
// enough for tests that look at values, not positions.
#include "velkora/PDiagram.h"

#include <cstring>
#include <string>
#include <vector>

namespace velkora::test {

struct FakeLine {
    float x1, y1, x2, y2;
};
struct FakeText {
    int font;
    int x, y;
    unsigned align;
    std::string text;
};
struct FakeCircle {
    float x, y;
    int radius;
    int brush;
};

class FakeCanvas : public PDiagram {
public:
    explicit FakeCanvas(int width = 16000, int height = 10000) : size_{width, height} {
        area_ = {width / 10, height * 9 / 10, width * 9 / 10, height / 10};
    }

    void SetUserValue(int) override {}
    int GetUserValue() override { return 0; }
    void SetDrawCallback(PDiagramCallback) override {}
    int SetBackground(gdi::COLORREF) override { return 0; }
    gdi::HDC GetHdc() override { return nullptr; }
    gdi::SIZE GetSize() override { return size_; }
    gdi::RECT GetRect() override { return {0, 0, size_.cx, size_.cy}; }
    void SetDrawArea(const gdi::RECT& area) override { area_ = area; }
    gdi::RECT GetDrawArea() override { return area_; }
    int CreatePen(const PLogPen* pen) override {
        pens.push_back(*pen);
        return ++handles_;
    }
    int CreateBrush(const PLogBrush*) override { return ++handles_; }
    int CreateFont(const PLogFont* font) override {
        fonts.push_back(*font);
        fontHandles.push_back(++handles_);
        return handles_;
    }
    int PointsToLogical(int points) override { return points * 2540 / 72; }
    int AddGrid(const PLogGrid* grid, int, int font) override {
        grids.push_back(*grid);
        gridFonts.push_back(font);
        return static_cast<int>(grids.size());
    }
    int XValToLog(float value) override { return static_cast<int>(value * 10); }
    int YValToLog(float value) override { return static_cast<int>(value * 10); }
    float GetXMinVal() override { return primary(GRID_AXIS_X).min_val; }
    float GetXMaxVal() override { return primary(GRID_AXIS_X).max_val; }
    float GetYMinVal() override { return primary(GRID_AXIS_Y).min_val; }
    float GetYMaxVal() override { return primary(GRID_AXIS_Y).max_val; }
    int DrawPointVal(int, float, float) override { return 0; }
    int DrawLineVal(int, float x1, float y1, float x2, float y2) override {
        lines.push_back({x1, y1, x2, y2});
        return 0;
    }
    int DrawCircleVal(int, int brush, float x, float y, int radius) override {
        circles.push_back({x, y, radius, brush});
        return 0;
    }
    int DrawPolylineVal(int, const float* points, int n) override {
        curves.emplace_back(points, points + 2 * n);
        return 0;
    }
    int DrawPolygonVal(int, int, const float*, int) override { return 0; }
    int DrawCurveVal(int, const float* points, int n, int) override {
        curves.emplace_back(points, points + 2 * n);
        return 0;
    }
    int DrawTextVal(int font, float x, float y, unsigned align, const char* text) override {
        return DrawText(font, XValToLog(x), YValToLog(y), align, text);
    }
    int DrawPoint(int, int, int) override { return 0; }
    int DrawLine(int, int, int, int, int) override { return 0; }
    int DrawCircle(int, int, int, int, int) override { return 0; }
    int DrawPolyline(int, const int*, int) override { return 0; }
    int DrawPolygon(int, int, const int*, int) override { return 0; }
    int DrawCurve(int, const int*, int, int) override { return 0; }
    int DrawText(int font, int x, int y, unsigned align, const char* text) override {
        texts.push_back({font, x, y, align, text});
        return 0;
    }
    // Every character 100 units wide, every line 200 high.
    gdi::SIZE GetTextExtent(int, const char* text) override {
        return {static_cast<int>(std::strlen(text)) * 100, 200};
    }
    void SetDecimalSeparator(char) override {}
    void DrawGrids() override {}
    int CallDrawCallback() override { return 0; }

    // The font a text was drawn with.
    const PLogFont& fontOf(const FakeText& text) const {
        for (size_t i = 0; i < fontHandles.size(); ++i)
            if (fontHandles[i] == text.font) return fonts[i];
        return fonts.front();
    }
    const FakeText* findText(const std::string& text) const {
        for (const FakeText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }

    std::vector<PLogGrid> grids;
    std::vector<int> gridFonts;
    std::vector<PLogPen> pens;
    std::vector<PLogFont> fonts;
    std::vector<int> fontHandles;
    std::vector<FakeLine> lines;
    std::vector<FakeCircle> circles;
    std::vector<std::vector<float>> curves;
    std::vector<FakeText> texts;

private:
    const PLogGrid& primary(PDIAGRAM_GRID_AXIS axis) const {
        for (const PLogGrid& g : grids)
            if (g.axis == axis) return g;
        static const PLogGrid none;
        return none;
    }
    gdi::SIZE size_;
    gdi::RECT area_;
    int handles_ = 0;
};

} // namespace velkora::test
