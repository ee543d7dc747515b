// Diagram style texts: "<PDiagramDP>" and "<PDiagramL02>" sections of style
// lines, read by both diagrams, written out and read back.
#include "FuzzSupport.h"
#include "velkora/PDiagramDP.h"
#include "velkora/PDiagramL02.h"

#include <string>

namespace {

void roundTrip(PDiagramCommon& diagram, const std::string& text) {
    diagram.Load(text.c_str());
    std::string saved;
    diagram.Save(&saved);
    diagram.Load(saved.c_str());
}

} // namespace

VELKORA_FUZZ_TARGET(DiagramStyle, data, size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PDiagramDP pressure;
    roundTrip(pressure, text);
    PDiagramL02 throwDiagram;
    roundTrip(throwDiagram, text);
    return 0;
}
