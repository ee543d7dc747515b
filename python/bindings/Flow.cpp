// Flow data of one device loaded from a catalogue, and its operating point
// at a flow: pressure drop, damper position, sound power per band, LwA, LpA,
// throw and whether the figures are extrapolated beyond the measured data.
#include "Bindings.h"
#include "Catalogue.h"
#include "Library.h"
#include "Results.h"

#include "velkora/FlowFieldText.h"
#include "velkora/PTech.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>

namespace velkora::python {
namespace {

// The flow data of one device, a copy independent of its catalogue.
class FlowData {
public:
    FlowData(CatalogueDatabase& catalogue, const std::string& code,
             const std::optional<std::string>& cls) {
        // The lock covers the lookup, the load and both releases.
        LibraryCall call;
        const int hTech = catalogue.live();
        // A null class lets the lookup match the code in any class.
        char* record = Tech_EqualRec(hTech, cls ? cls->c_str() : nullptr, code.c_str());
        if (!record) {
            // A null record together with a database error means a damaged record and raises
            // CatalogueError with that code. Without an error the product is absent, and
            // NotFoundError names the class when one was given and the catalogue's path.
            if (Tech_GetDbError(hTech) != 0)
                call.fail(ErrorKind::Catalogue, "the record of " + code + " is damaged",
                          Tech_GetDbError(hTech));
            raise(ErrorKind::NotFound, "no product " + code +
                                           (cls ? " of class " + *cls : std::string()) + " in " +
                                           catalogue.path());
        }
        // The status is checked only after the handle and record are released, because fail raises
        // and would otherwise leave them held.
        const short loaded = data_.LoadFlowData(Tech_GetDbHandle(hTech), record);
        Tech_ReleaseDbHandle(hTech);
        Tech_ReleaseRec(record);
        if (loaded != 0) call.fail(ErrorKind::Flow, code + " has no flow data", loaded);
        data_.CheckEndReflection(); // before any calculation, as diagrams do
    }

    // A null throw key selects the first curve. The result is converted by operatingPointObject
    // while the lock is still held.
    py::object operatingPoint(float flow, float dp, const std::optional<std::string>& throwKey) {
        LibraryCall call;
        return operatingPointObject(
            FlowOperatingPointAt(data_, flow, dp, throwKey ? throwKey->c_str() : nullptr));
    }

    // Both read fixed-width character fields through fieldText, 8 and 32 characters wide.
    std::string classId() const { return flow::fieldText(data_.record_class, 8); }
    std::string code() const { return flow::fieldText(data_.key_text, 32); }
    int curveType() const { return data_.curve_type; }
    bool velocityBased() const { return data_.velocity_based; }
    py::tuple flowRange() const { return py::make_tuple(data_.header.qmin, data_.header.qmax); }
    py::tuple duct() const { return py::make_tuple(data_.header.size1, data_.header.size2); }
    // Room attenuation is read and set without a LibraryCall, unlike loading, operating points and
    // setParameter.
    float roomAttenuation() const { return data_.GetRoomDamp(); }
    void setRoomAttenuation(float db) { data_.SetRoomDamp(db); }

    py::dict parameters() const {
        py::dict result;
        // Reads at most the first two parameter blocks, however many param_count claims. A count
        // of zero or less gives an empty dict, and a repeated name keeps the later block's value.
        for (int block = 0; block < std::min<int>(data_.param_count, 2); ++block)
            result[py::str(flow::fieldText(data_.params[block].name, FLOW_PARAM_FIELD))] =
                flow::fieldText(data_.params[block].value, FLOW_PARAM_FIELD);
        return result;
    }

    void setParameter(const std::string& name, const std::string& value) {
        LibraryCall call;
        // Any non-zero status is treated as an unknown name. It is raised through raise, so the
        // library's reason is not attached.
        if (data_.ParamSetvalue(name.c_str(), value.c_str()) != 0)
            raise(ErrorKind::Flow, code() + " has no product parameter " + name);
    }

private:
    PFlowData data_;
};

} // namespace

void bindFlow(py::module_& m) {
    using py::arg;
    py::class_<FlowData>(m, "FlowData",
                         "The measured flow, pressure-drop, sound and throw data of one device, "
                         "a copy independent of its catalogue once loaded.")
        .def(py::init<CatalogueDatabase&, const std::string&, const std::optional<std::string>&>(),
             arg("catalogue"), arg("code"), arg("cls") = py::none(),
             "Loads the flow data of product `code` (of class `cls`, or any) from an open "
             "catalogue. Raises NotFoundError, or FlowError when it has none.")
        .def("operating_point", &FlowData::operatingPoint, arg("flow"), arg("dp") = 0.0f,
             arg("throw_key") = py::none(),
             "The OperatingPoint at `flow` (l/s, or m/s for devices rated by velocity); `dp` "
             "the pressure a damper or controller takes up (0: the least), `throw_key` a "
             "keyed throw curve (None: the first).")
        .def_property_readonly("class_id", &FlowData::classId, "The record's class.")
        .def_property_readonly("code", &FlowData::code, "The product code.")
        .def_property_readonly("curve_type", &FlowData::curveType,
                               "The pressure-table kind (10 constant k ... 30 flow controller).")
        .def_property_readonly("velocity_based", &FlowData::velocityBased,
                               "True when flows are air velocities in m/s.")
        .def_property_readonly("flow_range", &FlowData::flowRange,
                               "(qmin, qmax) of the measured data.")
        .def_property_readonly("duct", &FlowData::duct,
                               "(size1, size2) of the connection duct, mm; size2 0 when round.")
        .def_property("room_attenuation", &FlowData::roomAttenuation, &FlowData::setRoomAttenuation,
                      "dB between sound power and room level.")
        .def_property_readonly("parameters", &FlowData::parameters,
                               "The product parameters and their values.")
        .def("set_parameter", &FlowData::setParameter, arg("name"), arg("value"),
             "Sets a product parameter; FlowError for a name the device lacks.");
}

} // namespace velkora::python
