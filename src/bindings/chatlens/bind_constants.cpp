// The Python objects of the analyser's module constants, built from their
// single C++ definitions in the constant registry.
#include "bindings/chatlens/bind_constants.hpp"

#include <variant>

#include "chatlens/setup/registry.hpp"

namespace kx::bind::chatlens {
namespace {

namespace k = kx::chatlens::k;

// A Python str holding exactly the code points of `text`.
pyb::str to_str(py::TextView text) {
  // The length is passed explicitly, so a NUL inside the text does not end it. Python copies the
  // code points, and the view need not outlive the call.
  PyObject* obj = PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, text.data(),
                                            static_cast<Py_ssize_t>(text.size()));
  if (obj == nullptr) throw pyb::error_already_set();
  return pyb::reinterpret_steal<pyb::str>(obj);
}

// The tuple is created at its final size and filled by index, so `items` must report a size that
// matches its iteration.
template <typename Seq, typename Fn>
pyb::tuple tuple_of(const Seq& items, Fn&& convert) {
  pyb::tuple out(items.size());
  std::size_t i = 0;
  for (const auto& item : items) out[i++] = convert(item);
  return out;
}

// Builds the Python object of one registry entry.
class ObjectBuilder {
 public:
  // `re.compile` is looked up once here and reused for each pattern of the table.
  ObjectBuilder() : compile_(pyb::module_::import("re").attr("compile")) {}

  // `std::visit` picks the overload by the pointer type in the entry. A new kind of constant needs
  // its own overload, or the visit does not compile.
  pyb::object operator()(const py::Regex* rx) const { return pattern(*rx); }
  pyb::object operator()(const std::vector<py::Regex>* seq) const {
    return tuple_of(*seq, [this](const py::Regex& rx) { return pattern(rx); });
  }
  pyb::object operator()(const py::TextView* text) const { return to_str(*text); }
  pyb::object operator()(const std::vector<py::Text>* words) const { return strs(*words); }
  pyb::object operator()(const k::TextSet* set) const {
    // The temporary tuple lives until the end of the full expression, long enough for the set to
    // take its own references to the words.
    return pyb::reinterpret_steal<pyb::object>(checked(PyFrozenSet_New(strs(set->items()).ptr())));
  }
  pyb::object operator()(const k::FixTable* table) const {
    return tuple_of(*table, [this](const auto& row) {
      return pyb::make_tuple(pattern(row.first), to_str(row.second));
    });
  }
  pyb::object operator()(const k::TextMap* map) const {
    pyb::dict out;
    // Python dicts keep insertion order, so the result lists its keys in the order of `items()`.
    for (const auto& [key, value] : map->items()) out[to_str(key)] = to_str(value);
    return out;
  }
  pyb::object operator()(const int* n) const { return pyb::int_(*n); }
  pyb::object operator()(const double* x) const { return pyb::float_(*x); }

 private:
  static PyObject* checked(PyObject* obj) {
    if (obj == nullptr) throw pyb::error_already_set();
    return obj;
  }
  // Flags are handed over as a plain number, so `rx.flags()` has to use the bit values of Python's
  // `re`.
  pyb::object pattern(const py::Regex& rx) const { return compile_(to_str(rx.pattern()), rx.flags()); }
  static pyb::tuple strs(const std::vector<py::Text>& words) {
    return tuple_of(words, [](const py::Text& w) { return to_str(w); });
  }

  pyb::object compile_;
};

}  // namespace

void bind_constants(pyb::dict ns) {
  const ObjectBuilder build;
  for (const auto& entry : k::constant_table()) {
    // The name is passed with its size and need not end in a NUL. An entry whose name is already
    // in the namespace replaces the old value.
    ns[pyb::str(entry.name.data(), entry.name.size())] = std::visit(build, entry.ref);
  }
}

}  // namespace kx::bind::chatlens
