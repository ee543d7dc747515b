/*
 * Builds velkora.results objects from the library's plain structs. resultClass fetches a class
 * from the Python module, and bands turns an eight-float array into a tuple. operatingPointObject
 * assembles an OperatingPoint, putting None wherever the library produced no figure.
 */
#include "Results.h"

namespace velkora::python {

namespace py = pybind11;

py::handle resultClass(const char* name) {
    // release() gives up ownership, so the class reference is never decremented. Callers cache the
    // handle in function statics.
    return py::object(py::module_::import("velkora.results").attr(name)).release();
}

py::tuple bands(const float (&values)[FLOW_BANDS]) {
    py::tuple result(FLOW_BANDS);
    for (int band = 0; band < FLOW_BANDS; ++band)
        result[band] = py::float_(values[band]);
    return result;
}

py::object operatingPointObject(const FlowOperatingPoint& p) {
    static const py::handle cls = resultClass("OperatingPoint");
    // Sound figures (lw, dlw, lwa, lpa) are passed only when lw_result is zero; otherwise they
    // become None, while lw_result itself is always passed. The throw length becomes None unless
    // it is positive.
    const bool sound = p.lw_result == 0;
    const py::object none = py::none();
    return cls(p.flow, p.dp, py::make_tuple(p.dp_min, p.dp_max),
               p.has_position ? py::object(py::float_(p.position)) : none, p.position_result,
               sound ? py::object(bands(p.lw)) : none, sound ? py::object(bands(p.dlw)) : none,
               sound ? py::object(py::float_(p.lwa)) : none,
               sound ? py::object(py::float_(p.lpa)) : none, p.lw_result,
               p.throw_length > 0 ? py::object(py::float_(p.throw_length)) : none, p.outside_data);
}

} // namespace velkora::python
