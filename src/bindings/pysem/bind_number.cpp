/*
 * Exposes the core's rounding, division, statistics and 8-bit arithmetic to Python, with division
 * errors mapped to Python's own exception type.
 */
#include "bindings/pysem/bind_pysem.hpp"
#include "common/pysem/number.hpp"

namespace kx::bind {

void bind_number(pyb::module_& m) {
  // Python raises ZeroDivisionError where the core raises std::domain_error.
  pyb::register_local_exception_translator([](std::exception_ptr p) {
    try {
      // Without this translator pybind11 would report std::domain_error as ValueError. Other
      // exceptions pass on to the next translator.
      if (p) std::rethrow_exception(p);
    } catch (const std::domain_error& e) {
      PyErr_SetString(PyExc_ZeroDivisionError, e.what());
    }
  });
  m.def("round_int", &py::round_int);
  m.def("round_to", &py::round_to);
  m.def("trunc_int", &py::trunc_int);
  // The function's name selects the overload, not the argument types: floordiv_float(7, 2) runs on
  // doubles, and floordiv_int refuses 7.5.
  m.def("floordiv_int", pyb::overload_cast<long long, long long>(&py::floordiv));
  m.def("floormod_int", pyb::overload_cast<long long, long long>(&py::floormod));
  m.def("floordiv_float", pyb::overload_cast<double, double>(&py::floordiv));
  m.def("floormod_float", pyb::overload_cast<double, double>(&py::floormod));
  m.def("percentile", [](const std::vector<double>& v, double q) { return py::percentile(v, q); });
  m.def("median", [](const std::vector<double>& v) { return py::median(v); });
  m.def("mean", [](const std::vector<double>& v) { return py::mean(v); });
  m.def("pstdev", [](const std::vector<double>& v) { return py::pstdev(v); });
  m.def("u8_sub", &py::u8_sub);
  m.def("u8_add", &py::u8_add);
}

}  // namespace kx::bind
