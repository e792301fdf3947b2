/*
 * Runs a module's set-up behind a flag owned by the caller and turns C++ exceptions into a Python
 * error and -1. Two helpers let set-up code create a native module and run Python source against a
 * namespace.
 */
#include "bindings/common/module_init.hpp"

#include "bindings/common/gil.hpp"

#include <exception>
#include <string>

namespace kx::bind {

int exec_module_once(PyObject* pm, const char* name, ModuleInit init, bool& done) {
  try {
    pyb::detail::get_internals();
    if (done) {
      const std::string msg = std::string("Module '") + name +
                              "' has already been imported. Re-initialisation is not supported.";
      PyErr_SetString(PyExc_RuntimeError, msg.c_str());
      return -1;
    }
    auto m = pyb::reinterpret_borrow<pyb::module_>(pm);
    init(m);
    finish_released_work_at_exit();
    // Set last, so a set-up that throws leaves the flag false and the next import runs it all
    // again.
    done = true;
    return 0;
  } catch (pyb::error_already_set& e) {
    e.restore();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_ImportError, e.what());
  }
  return -1;
}

pyb::module_ native_module(const std::string& module_name) {
  const std::string name = module_name + "._native";
  // PyModule_New does not enter the module in sys.modules; the returned object owns the new
  // reference.
  auto native = pyb::reinterpret_steal<pyb::module_>(PyModule_New(name.c_str()));
  if (!native) throw pyb::error_already_set();
  return native;
}

void run_prelude(std::string_view source, const std::string& filename, pyb::dict ns) {
  pyb::module_ builtins = pyb::module_::import("builtins");
  pyb::object code = builtins.attr("compile")(pyb::str(source.data(), source.size()), filename, "exec");
  builtins.attr("exec")(code, ns);
}

}  // namespace kx::bind
