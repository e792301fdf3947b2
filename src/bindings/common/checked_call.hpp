// Calls into C++ that refuse bad arguments in the caller's own words.
//
// pybind11's dispatcher answers an argument it cannot convert with
// "incompatible function arguments" and the C++ signature.  A checked
// function converts its arguments itself, one by one, and refuses the first
// that does not convert with a TypeError or ValueError that names the
// function, the parameter (as the module's Python function of the same name
// calls it) and what the parameter needs.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "bindings/common/pybind.hpp"

namespace kx::bind {

// A value inside an argument that cannot be used, such as a record field of
// the wrong type.  `culprit` is the object that holds it, so that the call
// can say which parameter it came in.  Outside a checked call it reaches
// Python as the TypeError or ValueError it carries.
class [[gnu::visibility("hidden")]] Refused : public pyb::builtin_exception {
 public:
  Refused(pyb::object culprit, const std::string& message, bool value_error = false)
      : pyb::builtin_exception(message), culprit_(std::move(culprit)), value_error_(value_error) {}
  void set_error() const override { PyErr_SetString(value_error_ ? PyExc_ValueError : PyExc_TypeError, what()); }
  const pyb::object& culprit() const { return culprit_; }
  bool value_error() const { return value_error_; }

 private:
  pyb::object culprit_;
  bool value_error_;
};

namespace detail {

// Where a checked function reports from: its module and name.
struct CallSite {
  std::string module;
  std::string name;

  // "name() parameter 'p'" (the parameter's Python name when the module's
  // function of that name can be read, else its position).
  std::string parameter(std::size_t index) const;
  // The declared type of parameter `index`, or `fallback`.
  std::string needs(std::size_t index, const char* fallback) const;
  // The parameter whose argument is `culprit` or directly holds it.
  std::string parameter_holding(const pyb::args& args, const pyb::object& culprit) const;

  [[noreturn]] void wrong_count(std::size_t given, std::size_t wanted) const;
  [[noreturn]] void not_convertible(std::size_t index, pyb::handle value, const char* fallback) const;
  // Rethrows the exception in flight, raised while argument `index` was
  // converted, as a TypeError/ValueError that names the parameter; errors
  // that are no refusal of the value (interrupts, memory) pass unchanged.
  [[noreturn]] void rethrow_for_argument(std::size_t index) const;
  // Rethrows a refusal raised in the body, naming the parameter that
  // carried the refused value where one did.
  [[noreturn]] void rethrow_refused(const pyb::args& args, const Refused& r) const;
  // A conversion inside the body failed.
  [[noreturn]] void wrong_type_inside() const;
};

template <class R, class... A, std::size_t... I>
pyb::object checked_invoke(const CallSite& site, const std::function<R(A...)>& fn, const pyb::args& args,
                           std::index_sequence<I...>) {
  using namespace pybind11::detail;
  if (args.size() != sizeof...(A)) site.wrong_count(args.size(), sizeof...(A));
  std::tuple<make_caster<A>...> casters;
  const auto load = [&](auto& caster, std::size_t index) {
    bool ok = false;
    try {
      ok = caster.load(args[index], true);
    } catch (...) {
      site.rethrow_for_argument(index);
    }
    if (!ok) site.not_convertible(index, args[index], std::decay_t<decltype(caster)>::name.text);
  };
  (load(std::get<I>(casters), I), ...);
  (void)load;  // a function without parameters loads nothing
  try {
    if constexpr (std::is_void_v<R>) {
      fn(cast_op<A>(std::move(std::get<I>(casters)))...);
      return pyb::none();
    } else {
      const auto policy = return_value_policy_override<R>::policy(pyb::return_value_policy::automatic);
      return pyb::reinterpret_steal<pyb::object>(
          make_caster<R>::cast(fn(cast_op<A>(std::move(std::get<I>(casters)))...), policy, pyb::handle()));
    }
  } catch (const Refused& r) {
    site.rethrow_refused(args, r);
  } catch (const pyb::cast_error&) {
    site.wrong_type_inside();
  } catch (const pyb::reference_cast_error&) {
    site.wrong_type_inside();
  }
}

}  // namespace detail

// `f` (a function pointer or a lambda) as a Python callable named `name` of
// module `module` that converts its positional arguments as described above.
template <class F>
pyb::cpp_function checked_function(const char* module, const char* name, F&& f) {
  auto fn = std::function{std::forward<F>(f)};
  detail::CallSite site{module, name};
  return pyb::cpp_function(
      [site, fn](const pyb::args& args) -> pyb::object {
        return [&]<class R, class... A>(const std::function<R(A...)>& g) {
          return detail::checked_invoke(site, g, args, std::index_sequence_for<A...>{});
        }(fn);
      },
      pyb::name(name));
}

}  // namespace kx::bind
