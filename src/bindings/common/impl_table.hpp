// The table of C++ implementations behind a module's function objects.
// Each bind_<concern>() adds one line per function; the module's set-up then
// wraps every implementation in a thin Python function with the declared
// signature, defaults and help text (see the module's signature files).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "bindings/common/pybind.hpp"

namespace kx::bind {

class ImplTable {
 public:
  explicit ImplTable(pyb::dict table) : table_(std::move(table)) {}

  // Registers `f` as the implementation of the module function `name`.  The
  // thin function passes every parameter positionally, in signature order.
  template <class F, class... Extra>
  void def(const char* name, F&& f, const Extra&... extra) {
    if (table_.contains(name)) throw std::logic_error(std::string("implementation bound twice: ") + name);
    table_[name] = pyb::cpp_function(std::forward<F>(f), pyb::name(name), extra...);
  }

  const pyb::dict& table() const { return table_; }

 private:
  pyb::dict table_;
};

}  // namespace kx::bind
