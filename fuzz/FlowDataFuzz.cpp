// Flow data of air devices: records written as in a catalogue source (the
// named flow-data forms, or any bytes as "hex ..."), loaded by PFlowData,
// their operating points computed across and beyond their flow range, and
// both diagrams drawn into a recording device context.
#include "FuzzSupport.h"
#include "Gdi/RecordingDC.h"
#include "PDiagrams/FlowSourceFormats.h"
#include "PTech/CatalogueBuild.h"
#include "velkora/FlowOperatingPoint.h"
#include "velkora/PDiagramDP.h"
#include "velkora/PDiagramL02.h"

#include <sstream>

// The flow-data forms of catalogue sources, registered as a host does.
[[maybe_unused]] static const bool kSourceFormats = velkora::flow::registerSourceFormats();

namespace {

using namespace velkora;

void draw(PDiagramCommon& diagram, const PFlowData& data) {
    if (!diagram.AddFlowData(data, 0)) return;
    gdi::RecordingDC dc;
    diagram.Draw(&dc, {0, 0, 900, 600});
}

void exercise(const PFlowData& data) {
    float qmin = 0, qmax = 0;
    data.QminQmax(qmin, qmax);
    for (const float q : {qmin, (qmin + qmax) / 2, qmax, qmax * 10, 1e9f, 0.0f, -1.0f})
        for (const float dp : {0.0f, 50.0f})
            FlowOperatingPointAt(data, q, dp, nullptr);
    PDiagramDP pressure;
    pressure.SetOperationPoint((qmin + qmax) / 2, 20);
    draw(pressure, data);
    PDiagramL02 throwDiagram;
    throwDiagram.SetOperationPoint((qmin + qmax) / 2, 0);
    draw(throwDiagram, data);
}

} // namespace

VELKORA_FUZZ_TARGET(FlowData, bytes, size) {
    std::istringstream in("dictionary catalogue.ddq\n" +
                          std::string(reinterpret_cast<const char*>(bytes), size));
    tech::CatalogueSource source;
    std::string error;
    if (!tech::parseCatalogueSource(in, "fuzz", source, error) || source.records.size() > 4)
        return 0;
    const std::string ddq = fuzz::dataFile("catalogue.ddq");
    static const auto dictionary = qbase::Dictionary::load(ddq, error);
    const QBHANDLE db = qbopendatabase(ddq.c_str(), nullptr, QB_CREATE);
    if (tech::writeCatalogueRecords(db, *dictionary, source, error)) {
        for (QBREC rec = qbfirstrec(db); rec; rec = qbnextrec(db, nullptr)) {
            PFlowData data;
            if (data.LoadFlowData(db, reinterpret_cast<char*>(rec)) == 0) {
                data.CheckEndReflection();
                exercise(data);
            }
            qbreleaserec(rec);
        }
    }
    qbclosedatabase(db);
    return 0;
}
