#pragma once
// A drawing state on a recording context: device 200 x 100 pixels, 2 pixels
// per world unit, looking down -z with the world origin in the middle of
// the device, pen 1 selected.
#include "Gdi/RecordingDC.h"
#include "velkora/PDraw.h"

#include <string>

namespace velkora::test {

struct Recording {
    explicit Recording(DR_MODE mode = DR_MODE_HDC) : draw(1, DR_MODE_HDC, DR_MODE_HDC) {
        const double devMin[3] = {0, 0, 0}, devMax[3] = {200, 100, 0};
        const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
        draw.SetDevice(devMin, devMax, 1);
        draw.SetScale(2);
        draw.SetViewpoint(centre, dir, up);
        draw.SetHDC(&dc);
        draw.SetPen(1);
        draw.SetDrawMode(mode, mode);
        dc.clearJournal();
    }
    // The journal since the last call.
    std::string journal() {
        std::string text = dc.journalText();
        dc.clearJournal();
        return text;
    }
    void lookFrom(const double dir[3], const double up[3]) {
        const double centre[3] = {0, 0, 0};
        draw.SetViewpoint(centre, dir, up);
    }

    gdi::RecordingDC dc;
    PDraw draw;
};

} // namespace velkora::test
