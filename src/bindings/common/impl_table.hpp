// The table of C++ implementations behind a module's function objects.
// Each bind_<concern>() adds one line per function; the module's set-up then
// wraps every implementation in a thin Python function with the declared
// signature, defaults and help text (see the module's signature files).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "bindings/common/checked_call.hpp"
#include "bindings/common/pybind.hpp"

namespace kx::bind {

class ImplTable {
 public:
  // `module` is the module's import name ("kestrix.chatlens"), whose
  // function of the same name gives a refused parameter its name.
  ImplTable(pyb::dict table, std::string module) : table_(std::move(table)), module_(std::move(module)) {}
  // Without a module name a refused parameter is named by its position.
  explicit ImplTable(pyb::dict table) : ImplTable(std::move(table), std::string()) {}

  // Registers `f` as the implementation of the module function `name`.  The
  // thin function passes every parameter positionally, in signature order;
  // an argument that does not convert is refused naming that parameter.
  template <class F>
  void def(const char* name, F&& f) {
    if (table_.contains(name)) throw std::logic_error(std::string("implementation bound twice: ") + name);
    table_[name] = checked_function(module_.c_str(), name, std::forward<F>(f));
  }

  const pyb::dict& table() const { return table_; }

 private:
  pyb::dict table_;
  std::string module_;
};

}  // namespace kx::bind
