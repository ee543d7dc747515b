// The families of the extension module, each adding its classes and
// functions to the module.
#pragma once

#include <pybind11/pybind11.h>

namespace velkora::python {

void bindProjects(pybind11::module_& m);
void bindCatalogues(pybind11::module_& m);
void bindSourceBuilds(pybind11::module_& m);
void bindTexts(pybind11::module_& m);
void bindFlow(pybind11::module_& m);
void bindSelection(pybind11::module_& m);
void bindPsychrometrics(pybind11::module_& m);
void bindPictures(pybind11::module_& m);
void bindDocuments(pybind11::module_& m);
void bindDxf(pybind11::module_& m);
void bindDates(pybind11::module_& m);

} // namespace velkora::python
