/*
 * Reads single arguments of a bound call and turns failures into a Python TypeError or ValueError
 * that names the function and the parameter. The casters either decline a value or let its own
 * conversion error through; the `CallSite` methods build the message and raise it. Parameter names
 * and expected types are looked up in the Python function of the same name only when a message is
 * built, with a position number or a given fallback text when that lookup yields nothing.
 */
#include "bindings/common/checked_call.hpp"

#include <exception>
#include <stdexcept>

#include "bindings/common/python_values.hpp"
#include "common/pysem/text.hpp"

namespace kx::bind::detail {
namespace {

// Values shown in a refusal are cut to this many characters.
constexpr std::size_t kShownValueChars = 80;

// CO_VARARGS: the code object takes a `*rest` parameter.
constexpr long kRestParameterFlag = 0x04;

// Texts inside a list argument are read this many levels deep.
constexpr int kMaxTextNesting = 8;

// `repr` runs the value's own code and may raise. An ordinary exception gives the placeholder, so
// the refusal being built still reaches the caller, while KeyboardInterrupt and its like pass on.
std::string shown(pyb::handle value) {
  try {
    return repr_cut(value, kShownValueChars);
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;
    return "<unprintable value>";
  }
}

// Lists and tuples are both rebuilt as new lists, so ("a", ["b"]) becomes ["a", ["b"]]. A
// container at depth 8 is handed back unread, which also ends the walk down a list that contains
// itself.
pyb::object utf8_ready_at(pyb::handle value, int depth) {
  PyObject* v = value.ptr();
  if (PyBytes_Check(v) || PyByteArray_Check(v))
    throw pyb::type_error(std::string("must be str, not ") + Py_TYPE(v)->tp_name);
  if (PyUnicode_Check(v)) {
    const py::Text text = value.cast<py::Text>();
    const py::Text clean = py::replace_surrogates(text);
    // Text that needs no replacement keeps its own Python object.
    if (clean == text) return pyb::reinterpret_borrow<pyb::object>(value);
    return pyb::cast(clean);
  }
  if ((PyList_Check(v) || PyTuple_Check(v)) && depth < kMaxTextNesting) {
    pyb::list out;
    for (pyb::handle item : value) out.append(utf8_ready_at(item, depth + 1));
    return out;
  }
  return pyb::reinterpret_borrow<pyb::object>(value);
}

std::string type_name(pyb::handle value) {
  return pyb::str(pyb::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// The Python function of the same name in the module, when it can be read.
pyb::object module_function(const CallSite& site) {
  if (site.module.empty()) return pyb::none();
  try {
    // The lookup only improves a message, so a Python error in it is swallowed rather than allowed
    // to replace the refusal being reported.
    pyb::object fn = pyb::module_::import(site.module.c_str()).attr(site.name.c_str());
    if (pyb::hasattr(fn, "__code__")) return fn;
  } catch (pyb::error_already_set&) {
  }
  return pyb::none();
}

// `co_varnames` lists the positional parameters, then the keyword-only ones, then `*rest`. For
// f(a, b, *rest, c) the count is 3, so index 2 names c and index 3 names rest; index 4 would give
// "#5".
std::string parameter_name(const CallSite& site, std::size_t index) {
  pyb::object fn = module_function(site);
  if (!fn.is_none()) {
    pyb::object code = fn.attr("__code__");
    const auto count = code.attr("co_argcount").cast<std::size_t>() + code.attr("co_kwonlyargcount").cast<std::size_t>();
    if (index < count) return pyb::str(code.attr("co_varnames")[pyb::int_(index)]).cast<std::string>();
    // The thin function hands a `*rest` parameter over as one tuple, after
    // the named ones.
    const bool has_rest = (code.attr("co_flags").cast<long>() & kRestParameterFlag) != 0;
    if (index == count && has_rest) return pyb::str(code.attr("co_varnames")[pyb::int_(index)]).cast<std::string>();
  }
  return "#" + std::to_string(index + 1);
}

[[noreturn]] void raise(PyObject* kind, const std::string& message) {
  PyErr_SetString(kind, message.c_str());
  throw pyb::error_already_set();
}

}  // namespace

pyb::object utf8_ready(pyb::handle value) { return utf8_ready_at(value, 0); }

// None reads as false. Other values need a `__bool__` slot, so numbers pass, while a str or a
// list, whose truth comes from its length, is declined.
bool truth_caster::load(pyb::handle src, bool) {
  if (!src) return false;
  if (src.is_none() || src.ptr() == Py_True || src.ptr() == Py_False) {
    value = src.ptr() == Py_True;
    return true;
  }
  const PyNumberMethods* number = Py_TYPE(src.ptr())->tp_as_number;
  if (!number || !number->nb_bool) return false;
  value = truthy(src);
  return true;
}

// `out` is left untouched when there is no whole value to give.
bool index_value(pyb::handle src, long long& out) {
  const std::optional<std::int64_t> whole = int64_by_value(src);
  if (!whole) return false;
  out = *whole;
  return true;
}

// Accepts whatever offers `__float__` or `__index__`, so 3 becomes 3.0 and a str is declined. An
// error raised by the conversion itself, such as OverflowError for 10**400, is passed on instead
// of being turned into a decline.
bool real_caster::load(pyb::handle src, bool) {
  if (!src) return false;
  PyObject* v = src.ptr();
  const PyNumberMethods* number = Py_TYPE(v)->tp_as_number;
  if (!PyFloat_Check(v) && !(number && (number->nb_float || number->nb_index))) return false;
  const double d = PyFloat_AsDouble(v);
  if (d == -1.0 && PyErr_Occurred()) throw pyb::error_already_set();
  value = d;
  return true;
}

std::string CallSite::parameter(std::size_t index) const {
  return name + "() parameter '" + parameter_name(*this, index) + "'";
}

std::string CallSite::needs(std::size_t index, const char* fallback) const {
  pyb::object fn = module_function(*this);
  if (!fn.is_none()) {
    pyb::dict annotations = fn.attr("__annotations__");
    pyb::str key(parameter_name(*this, index));
    if (annotations.contains(key)) return pyb::str(annotations[key]).cast<std::string>();
  }
  return fallback;
}

// Looks for the very object, not an equal one, among the arguments and one level inside lists and
// tuples. The first match wins, and with no match only the function is named.
std::string CallSite::parameter_holding(const pyb::args& args, const pyb::object& culprit) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    pyb::handle a = args[i];
    if (a.is(culprit)) return parameter(i);
    if (PyList_Check(a.ptr()) || PyTuple_Check(a.ptr()))
      for (pyb::handle item : a)
        if (item.is(culprit)) return parameter(i);
  }
  return name + "()";
}

void CallSite::wrong_count(std::size_t given, std::size_t wanted) const {
  raise(PyExc_TypeError, name + "() takes " + std::to_string(wanted) + " arguments (" + std::to_string(given) +
                             " given)");
}

// The message joins the parameter, the wanted type, the given type and the value, as in: f()
// parameter 'n' must be int, not str 'abc'.
void CallSite::not_convertible(std::size_t index, pyb::handle value, const char* fallback) const {
  raise(PyExc_TypeError, parameter(index) + " must be " + needs(index, fallback) + ", not " + type_name(value) +
                             " " + shown(value));
}

void CallSite::out_of_range(std::size_t index, pyb::handle value) const {
  raise(PyExc_ValueError, parameter(index) + " is out of range: " + shown(value));
}

// Call this only from inside a catch block: the bare `throw` raises the current exception again,
// and with none active the program terminates. The order of the handlers matters, because
// `builtin_exception` is the base of pybind11's other exceptions here and would take them if it
// came earlier.
void CallSite::rethrow_for_argument(std::size_t index) const {
  try {
    throw;
  } catch (pyb::error_already_set& e) {
    const bool value_error = e.matches(PyExc_ValueError);
    // Python errors of other kinds go on unchanged. OverflowError is reported as TypeError, and a
    // subclass such as UnicodeDecodeError as plain ValueError.
    if (!value_error && !e.matches(PyExc_TypeError) && !e.matches(PyExc_OverflowError)) throw;
    raise(value_error ? PyExc_ValueError : PyExc_TypeError, parameter(index) + ": " + pyb::str(e.value()).cast<std::string>());
  } catch (const Refused& r) {
    raise(r.value_error() ? PyExc_ValueError : PyExc_TypeError, parameter(index) + ": " + r.what());
  } catch (const pyb::value_error& e) {
    raise(PyExc_ValueError, parameter(index) + ": " + e.what());
  } catch (const std::invalid_argument& e) {
    raise(PyExc_ValueError, parameter(index) + ": " + e.what());
  } catch (const pyb::cast_error&) {
    raise(PyExc_TypeError, parameter(index) + " holds a value of the wrong type");
  } catch (const pyb::reference_cast_error&) {
    raise(PyExc_TypeError, parameter(index) + " holds a value of the wrong type");
  } catch (const pyb::builtin_exception& e) {
    raise(PyExc_TypeError, parameter(index) + ": " + e.what());
  }
}

void CallSite::wrong_type_inside() const {
  raise(PyExc_TypeError, name + "() was given a value of the wrong type inside an argument");
}

// The missing control is looked for as None, so the message names the first argument that is None
// or a list or tuple holding it.
void CallSite::missing_control(const pyb::args& args, const kx::platform::uia::NoControlError& e) const {
  raise(PyExc_TypeError, parameter_holding(args, pyb::none()) + ": " + e.what());
}

// The refusal carries the object it is about, which is how the parameter is found without an
// index.
void CallSite::rethrow_refused(const pyb::args& args, const Refused& r) const {
  raise(r.value_error() ? PyExc_ValueError : PyExc_TypeError, parameter_holding(args, r.culprit()) + ": " + r.what());
}

}  // namespace kx::bind::detail
