// Selection by duty: the devices of an open catalogue that meet a flow
// within limits of pressure drop, sound and throw, ranked, as
// velkora.results.Selection.
#include "Bindings.h"
#include "Catalogue.h"
#include "Library.h"
#include "Results.h"

#include "velkora/Selection.h"

#include <pybind11/stl.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkora::python {
namespace {

// Looks up `name` in the map; on a miss, raises ValueError listing every known name in the map's
// sorted order. For example, kind "room" gives "kind 'room' is none of any, damper, exhaust,
// supply".
template <typename T>
T fromName(const std::map<std::string, T>& names, const std::string& name, const char* what) {
    const auto found = names.find(name);
    if (found != names.end()) return found->second;
    std::string known;
    for (const auto& [text, value] : names)
        known += (known.empty() ? "" : ", ") + text;
    throw py::value_error(std::string(what) + " '" + name + "' is none of " + known);
}

SelectionKind kindOf(const std::string& name) {
    // Built once on first use. Matching is exact and case-sensitive.
    static const std::map<std::string, SelectionKind> kinds = {{"any", SelectionKind::Any},
                                                               {"supply", SelectionKind::Supply},
                                                               {"exhaust", SelectionKind::Exhaust},
                                                               {"damper", SelectionKind::Damper}};
    return fromName(kinds, name, "kind");
}

SelectionOrder orderOf(const std::string& name) {
    static const std::map<std::string, SelectionOrder> orders = {
        {"quietest", SelectionOrder::Quietest},
        {"pressure-drop", SelectionOrder::PressureDrop},
        {"size", SelectionOrder::Size}};
    return fromName(orders, name, "order");
}

py::object optionalNumber(bool present, double value) {
    return present ? py::object(py::float_(value)) : py::object(py::none());
}

// Converts each miss into a Miss carrying the limit's name, value, bound and excess. The operating
// point needs hasFigures, while lp, NR and NC need both hasFigures and hasSound, and are None
// otherwise.
py::object candidateObject(const SelectionCandidate& c) {
    static const py::handle candidate = resultClass("Candidate");
    static const py::handle miss = resultClass("Miss");
    py::list misses;
    for (const SelectionMiss& m : c.misses)
        misses.append(miss(Selection_LimitName(m.limit), m.value, m.bound, m.excess));
    const bool sound = c.hasFigures && c.hasSound;
    return candidate(c.classId, c.code, c.velocityBased, c.recordFlow, c.ductArea,
                     c.roomAttenuation,
                     c.hasFigures ? operatingPointObject(c.point) : py::object(py::none()),
                     sound ? py::object(bands(c.lp)) : py::object(py::none()),
                     optionalNumber(sound, c.nr), optionalNumber(sound, c.nc), py::tuple(misses));
}

// Both names are parsed before any library call, so a bad kind or order raises ValueError without
// touching the catalogue. A limit given as None stays an empty optional in the duty.
py::object select(CatalogueDatabase& catalogue, double flow, double velocity, double pressure,
                  const std::string& kind, const std::vector<std::string>& patterns,
                  const std::vector<std::string>& codes, std::optional<double> maxPressureDrop,
                  std::optional<double> maxLwA, std::optional<double> maxLpA,
                  std::optional<double> maxNR, std::optional<double> maxNC,
                  std::optional<double> minThrow, std::optional<double> maxThrow,
                  double wallDistance, double deviceSpacing, double ceilingHeight,
                  const std::string& order) {
    const SelectionFilter filter{kindOf(kind), patterns, codes};
    SelectionDuty duty;
    duty.flow = flow;
    duty.velocity = velocity;
    duty.pressure = pressure;
    duty.maxPressureDrop = maxPressureDrop;
    duty.maxLwA = maxLwA;
    duty.maxLpA = maxLpA;
    duty.maxNR = maxNR;
    duty.maxNC = maxNC;
    duty.minThrow = minThrow;
    duty.maxThrow = maxThrow;
    // Aggregate order matters: wall distance, device spacing, then ceiling height.
    duty.room = {wallDistance, deviceSpacing, ceilingHeight};
    const SelectionOrder ranking = orderOf(order);

    LibraryCall call;
    const int hTech = catalogue.live();
    SelectionResult result;
    // The selection runs with the GIL released and fills `result` by reference. Python objects are
    // built only below, once the GIL is held again.
    const int rc = withoutGil([&] { return Selection_Run(hTech, filter, duty, ranking, result); });
    // Any nonzero return code is reported as a selection error carrying the code.
    if (rc != 0) call.fail(ErrorKind::Selection, "cannot run the selection", rc);
    py::list candidates;
    for (const SelectionCandidate& c : result.candidates)
        candidates.append(candidateObject(c));
    static const py::handle selection = resultClass("Selection");
    // The candidates come first in the library's ranked order, followed by the fitting flag and
    // the throw range from the result.
    return selection(py::tuple(candidates), result.fitting, result.minThrow, result.maxThrow);
}

} // namespace

void bindSelection(py::module_& m) {
    using py::arg;
    // Everything after `catalogue` must be passed by keyword. Numbers default to zero, limits to
    // None (no limit), and kind and order to "any" and "quietest".
    m.def("select", &select, arg("catalogue"), py::kw_only(), arg("flow") = 0.0,
          arg("velocity") = 0.0, arg("pressure") = 0.0, arg("kind") = "any",
          arg("patterns") = std::vector<std::string>{}, arg("codes") = std::vector<std::string>{},
          arg("max_pressure_drop") = py::none(), arg("max_lwa") = py::none(),
          arg("max_lpa") = py::none(), arg("max_nr") = py::none(), arg("max_nc") = py::none(),
          arg("min_throw") = py::none(), arg("max_throw") = py::none(), arg("wall_distance") = 0.0,
          arg("device_spacing") = 0.0, arg("ceiling_height") = 0.0, arg("order") = "quietest",
          "The devices of an open catalogue that meet a duty, as a Selection: those that fit "
          "first, best first, then those that miss with what they miss. Releases the GIL.");
}

} // namespace velkora::python
