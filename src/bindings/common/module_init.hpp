// Module initialisation shared by every extension module of the package.
//
// KX_MODULE(name, m) { ... } replaces PYBIND11_MODULE: set-up runs once per
// process; an error raised during set-up reaches the importer as raised (an
// interrupt stays an interrupt) and a later import starts afresh; running the
// set-up for a second module object is refused.
#pragma once

#include <string>
#include <string_view>

#include "bindings/common/pybind.hpp"

namespace kx::bind {

using ModuleInit = void (*)(pyb::module_&);

// Runs `init` on the module object `pm` (the Py_mod_exec slot).  Returns 0,
// or -1 with the Python error set.
int exec_module_once(PyObject* pm, const char* name, ModuleInit init, bool& done);

// A fresh module object `<module_name>._native` for the native operations
// that a module's set-up code calls into.
pyb::module_ native_module(const std::string& module_name);

// Runs a module's baked-in Python set-up code in the namespace `ns`;
// `filename` is what tracebacks show for it.
void run_prelude(std::string_view source, const std::string& filename, pyb::dict ns);

}  // namespace kx::bind

#define KX_MODULE(name, variable)                                                 \
  static void kx_init_##name(::pyb::module_&);                                    \
  PYBIND11_MODULE_PYINIT(name)                                                    \
  static int pybind11_exec_##name(PyObject* pm) {                                 \
    static bool done = false;                                                     \
    return ::kx::bind::exec_module_once(pm, #name, &kx_init_##name, done);        \
  }                                                                               \
  static void kx_init_##name(::pyb::module_& variable)
