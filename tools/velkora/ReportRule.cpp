#include "ReportRule.h"

#include "velkora/PPrint.h"

namespace velkora::cli {

void printRule(PPrint* p, uint32_t color, int width) {
    p->StartDrawing(0, p->GetPrintableWidth(), 20);
    p->SetColor(color);
    p->SetLineWidth(width);
    p->DrawLine(0, 10, p->GetPrintableWidth(), 10);
    p->StopDrawing();
    p->NewLine(1);
}

} // namespace velkora::cli
