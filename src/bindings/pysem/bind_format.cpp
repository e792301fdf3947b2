/*
 * Exposes the core's repr and fixed-format functions to Python under their own names, so tests can
 * compare their text with what Python produces.
 */
#include "bindings/pysem/bind_pysem.hpp"
#include "common/pysem/format.hpp"

namespace kx::bind {

void bind_format(pyb::module_& m) {
  m.def("repr_float", &py::repr_float);
  m.def("repr_int", &py::repr_int);
  m.def("repr_bool", &py::repr_bool);
  m.def("repr_none", &py::repr_none);
  m.def("repr_str", [](const py::Text& s) { return py::repr_str(s); });
  m.def("repr_str_list", &py::repr_str_list);
  m.def("format_fixed", &py::format_fixed);
}

}  // namespace kx::bind
