// Calls into C++ that refuse bad arguments in the caller's own words.
//
// pybind11's dispatcher answers an argument it cannot convert with
// "incompatible function arguments" and the C++ signature.  A checked
// function converts its arguments itself, one by one, and refuses the first
// that does not convert with a TypeError or ValueError that names the
// function, the parameter (as the module's Python function of the same name
// calls it) and what the parameter needs.  Python errors met while
// converting (a __bool__ or __index__ that raises) are raised as they came;
// a whole number beyond the parameter's C++ integer is a ValueError; text
// for a UTF-8 parameter refuses bytes and reads a lone surrogate as U+FFFD.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/common/pybind.hpp"
#include "platform/uia.hpp"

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

// Parameters that take UTF-8 text (std::string, alone or inside an optional
// or a list).  Their arguments are read as text is at every boundary: bytes
// are refused, a lone surrogate becomes U+FFFD.
template <class T>
struct takes_utf8 : std::false_type {};
template <>
struct takes_utf8<std::string> : std::true_type {};
template <class T>
struct takes_utf8<std::optional<T>> : takes_utf8<T> {};
template <class T>
struct takes_utf8<std::vector<T>> : takes_utf8<T> {};

// The argument with its texts made ready for the UTF-8 caster (see above);
// other values are left for the caster to judge.
pyb::object utf8_ready(pyb::handle value);

// Casters of this file's own, for the parameter types whose pybind11
// casters clear a Python error they meet: each holds its `value` and raises
// the error it met as it came.
struct own_caster {};

// Truth values as Python reads them: None, True, False, or the object's own
// __bool__.
struct truth_caster : own_caster {
  static constexpr auto name = pyb::detail::const_name("bool");
  bool value = false;
  bool load(pyb::handle src, bool convert);
};

// operator.index(src) as a long long; false when it does not fit.
bool index_value(pyb::handle src, long long& out);

// An int parameter: anything with __index__ (but a float) by value, refused
// when it does not fit the parameter; other values as pybind11 reads them.
template <class T>
struct whole_number_caster : own_caster {
  static constexpr auto name = pyb::detail::make_caster<T>::name;
  T value = 0;
  bool load(pyb::handle src, bool convert) {
    if (!src || PyFloat_Check(src.ptr()) || !PyIndex_Check(src.ptr())) {
      pyb::detail::make_caster<T> plain;
      if (!plain.load(src, convert)) return false;
      value = pyb::detail::cast_op<T>(plain);
      return true;
    }
    long long whole = 0;
    if (!index_value(src, whole) || !std::in_range<T>(whole)) return false;
    value = static_cast<T>(whole);
    return true;
  }
};

// A real number from a float, or from __float__ or __index__; other values
// are refused.
struct real_caster : own_caster {
  static constexpr auto name = pyb::detail::const_name("float");
  double value = 0.0;
  bool load(pyb::handle src, bool convert);
};

// An optional parameter over one of the casters above: None is nullopt.
template <class Inner, class T>
struct optional_caster : own_caster {
  static constexpr auto name = Inner::name + pyb::detail::const_name(" | None");
  std::optional<T> value;
  bool load(pyb::handle src, bool convert) {
    if (src && src.is_none()) return true;
    Inner inner;
    if (!inner.load(src, convert)) return false;
    value = static_cast<T>(inner.value);
    return true;
  }
};

// Parameters that take a C++ whole number (alone or as an optional).
template <class T>
struct takes_whole_number : std::bool_constant<std::is_integral_v<T> && !std::is_same_v<T, bool>> {};
template <class T>
struct takes_whole_number<std::optional<T>> : takes_whole_number<T> {};

template <class A, class Enable = void>
struct arg_caster {
  using type = pyb::detail::make_caster<A>;
};
template <>
struct arg_caster<bool> {
  using type = truth_caster;
};
template <class T>
struct arg_caster<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  using type = whole_number_caster<T>;
};
template <class T>
struct arg_caster<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  using type = real_caster;
};
template <class T>
struct arg_caster<std::optional<T>, std::enable_if_t<std::is_arithmetic_v<T>>> {
  using type = optional_caster<typename arg_caster<T>::type, T>;
};
template <class A>
using arg_caster_t = typename arg_caster<std::remove_cvref_t<A>>::type;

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
  // An int too large (or too small) for the parameter's C++ integer.
  [[noreturn]] void out_of_range(std::size_t index, pyb::handle value) const;
  // Rethrows the exception in flight, raised while argument `index` was
  // converted, as a TypeError/ValueError that names the parameter; errors
  // that are no refusal of the value (interrupts, memory) pass unchanged.
  [[noreturn]] void rethrow_for_argument(std::size_t index) const;
  // Rethrows a refusal raised in the body, naming the parameter that
  // carried the refused value where one did.
  [[noreturn]] void rethrow_refused(const pyb::args& args, const Refused& r) const;
  // A conversion inside the body failed.
  [[noreturn]] void wrong_type_inside() const;
  // The body met a missing control (an argument of None where a control was
  // needed) that no step answered with its failure value.
  [[noreturn]] void missing_control(const pyb::args& args, const kx::platform::uia::NoControlError& e) const;
};

// Converts argument `index` for parameter type A into `caster`.
template <class A, class C>
void load_argument(const CallSite& site, C& caster, const pyb::args& args, std::size_t index) {
  bool ok = false;
  try {
    if constexpr (takes_utf8<std::remove_cvref_t<A>>::value) {
      ok = caster.load(utf8_ready(args[index]), true);
    } else {
      ok = caster.load(args[index], true);
    }
  } catch (...) {
    site.rethrow_for_argument(index);
  }
  if (ok) return;
  if (takes_whole_number<std::remove_cvref_t<A>>::value && PyLong_Check(args[index].ptr()))
    site.out_of_range(index, args[index]);
  site.not_convertible(index, args[index], C::name.text);
}

// The converted value of parameter type A.
template <class A, class C>
decltype(auto) argument_value(C& caster) {
  if constexpr (std::is_base_of_v<own_caster, C>) {
    return std::remove_cvref_t<A>(caster.value);
  } else {
    return pybind11::detail::cast_op<A>(std::move(caster));
  }
}

template <class R, class... A, std::size_t... I>
pyb::object checked_invoke(const CallSite& site, const std::function<R(A...)>& fn, const pyb::args& args,
                           std::index_sequence<I...>) {
  using namespace pybind11::detail;
  if (args.size() != sizeof...(A)) site.wrong_count(args.size(), sizeof...(A));
  std::tuple<arg_caster_t<A>...> casters;
  (load_argument<A>(site, std::get<I>(casters), args, I), ...);
  try {
    if constexpr (std::is_void_v<R>) {
      fn(argument_value<A>(std::get<I>(casters))...);
      return pyb::none();
    } else {
      const auto policy = return_value_policy_override<R>::policy(pyb::return_value_policy::automatic);
      return pyb::reinterpret_steal<pyb::object>(
          make_caster<R>::cast(fn(argument_value<A>(std::get<I>(casters))...), policy, pyb::handle()));
    }
  } catch (const Refused& r) {
    site.rethrow_refused(args, r);
  } catch (const kx::platform::uia::NoControlError& e) {
    site.missing_control(args, e);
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

// Registers `f` on a module's private native module as a checked function:
// its arguments convert as above (errors met raised as they came), and a
// refused one is named by its position.
template <class F>
void def_checked(pyb::module_& native, const char* name, F&& f) {
  native.attr(name) = checked_function("", name, std::forward<F>(f));
}

}  // namespace kx::bind
