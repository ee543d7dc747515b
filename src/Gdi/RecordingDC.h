#pragma once
#include "Gdi/DeviceContext.h"

#include <string>
#include <vector>

namespace velkora::gdi {

// A context that draws nothing and lists every recorded call, one line
// each, for tests: the journal is the exact account of what was drawn.
//
//   SetMapMode(3)
//   SelectObject(pen 0 0 #0000ff)
//   Polyline(0,0 100,50 200,0)
//   TextOutA(10, 20, "Fl\xf6de")
//
// Colours are #rrggbb; pens read "pen style width #colour", brushes "brush
// style #colour hatch", fonts "font height escapement weight italic charset
// face", regions "region" and their rectangles "l,t,r,b"; 8-bit text is
// quoted with bytes outside printable ASCII as \xNN, wide text as UTF-8.
class RecordingDC : public DeviceContext {
public:
    explicit RecordingDC(const DeviceCaps& caps = {1000, 1000, 96, 96, 24, DT_RASDISPLAY});

    const std::vector<std::string>& journal() const { return journal_; }
    // The journal as one text, a line feed after each line.
    std::string journalText() const;
    void clearJournal() { journal_.clear(); }

protected:
    void onRecord(const GdiRecord& record) override;

private:
    std::vector<std::string> journal_;
};

// The journal line of one record (as RecordingDC writes it).
std::string formatGdiRecord(const GdiRecord& record);

} // namespace velkora::gdi
