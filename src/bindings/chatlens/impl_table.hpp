// The table of C++ implementations behind the module's function objects.
// Each bind_<concern>() adds one line per function; the module's set-up then
// wraps every implementation in a thin Python function with the declared
// signature, defaults and help text (see the signature files).
#pragma once

#include <utility>

#include "bindings/chatlens/record_casters.hpp"
#include "bindings/common/casters.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/common/pybind.hpp"

namespace kx::bind::chatlens {

class ImplTable {
 public:
  static constexpr const char* kModuleName = "kestrix.chatlens";

  explicit ImplTable(pyb::dict table) : table_(std::move(table)) {}

  // Registers `f` as the implementation of the module function `name`.  The
  // thin function passes every parameter positionally, in signature order;
  // an argument that does not convert is refused naming that parameter.
  template <class F>
  void def(const char* name, F&& f) {
    if (table_.contains(name)) throw std::logic_error(std::string("implementation bound twice: ") + name);
    table_[name] = checked_function(kModuleName, name, std::forward<F>(f));
  }

  const pyb::dict& table() const { return table_; }

 private:
  pyb::dict table_;
};

}  // namespace kx::bind::chatlens
