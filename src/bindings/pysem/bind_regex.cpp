/*
 * Gives Python a Regex class and a Match class shaped like those of the re module, backed by the
 * core's regex engine. A Regex is built from a pattern and integer flags; its methods run the core
 * search and hand back Match objects, lists or text, and a Match then answers questions about its
 * groups and positions. Searches that work on C++ data alone release the GIL, while findall and
 * sub keep it because they handle Python objects.
 */
#include "bindings/pysem/bind_pysem.hpp"
#include "bindings/common/gil.hpp"
#include <pybind11/functional.h>
#include "common/pysem/regex.hpp"
#include "common/pysem/regex_translate.hpp"

namespace kx::bind {

using kx::py::Match;
using kx::py::Regex;
using kx::py::Text;

namespace {

// m.group(i) or m.group("name"), as Python accepts either.
std::optional<Text> group_of(const Match& m, const pyb::object& key) {
  // A str key is a group name; anything else must convert to an int and is taken as a group
  // number.
  if (pyb::isinstance<pyb::str>(key)) return m.group(key.cast<std::string>());
  return m.group(key.cast<int>());
}

pyb::object findall(const Regex& r, const Text& s) {
  // With no group or one group the result is a flat list of strings. From two groups on, each
  // match gives a tuple: (a)(b) over "abab" gives [("a", "b"), ("a", "b")].
  if (r.group_count() <= 1) return pyb::cast(r.findall(s));
  pyb::list out;
  for (const auto& row : r.findall_groups(s)) out.append(pyb::tuple(pyb::cast(row)));
  return out;
}

}  // namespace

void bind_regex(pyb::module_& m) {
  // Plain ints, so Python callers can combine flags with | and pass the result as the flags
  // argument.
  m.attr("IGNORECASE") = static_cast<int>(py::RE_IGNORECASE);
  m.attr("MULTILINE") = static_cast<int>(py::RE_MULTILINE);
  m.attr("DOTALL") = static_cast<int>(py::RE_DOTALL);
  m.attr("UNICODE") = static_cast<int>(py::RE_UNICODE);
  m.attr("VERBOSE") = static_cast<int>(py::RE_VERBOSE);
  m.attr("ASCII") = static_cast<int>(py::RE_ASCII);

  // The PCRE2 pattern a Python pattern becomes (for failure reports).
  m.def("translate", [](const Text& pattern, int flags) {
    return py::detail::translate_python_pattern(pattern, flags).pcre_pattern;
  }, pyb::arg("pattern"), pyb::arg("flags") = 0);

  // No constructor is bound, so Python code cannot create a Match itself; it receives them from
  // Regex.
  pyb::class_<Match>(m, "Match")
      .def("group",
           [](const Match& mt, pyb::args keys) -> pyb::object {
             if (keys.size() == 0) return pyb::cast(mt.group(0));
             // A single key gives the bare value and two or more give a tuple, as in Python:
             // group(1) is "a" where group(1, 2) is ("a", "b").
             if (keys.size() == 1) return pyb::cast(group_of(mt, keys[0]));
             pyb::list out;
             for (const auto& k : keys) out.append(pyb::cast(group_of(mt, pyb::reinterpret_borrow<pyb::object>(k))));
             return pyb::tuple(out);
           })
      .def("__getitem__", [](const Match& mt, const pyb::object& key) { return group_of(mt, key); })
      .def("groups",
           [](const Match& mt, const pyb::object& fallback) {
             pyb::list out;
             // A group that took no part in the match yields the fallback: for (a)|(b) on "b",
             // groups("-") gives ("-", "b").
             for (const auto& g : mt.groups()) out.append(g ? pyb::cast(*g) : fallback);
             return pyb::tuple(out);
           },
           pyb::arg("default") = pyb::none())
      .def("start", [](const Match& mt, int g) { return mt.start(g); }, pyb::arg("group") = 0)
      .def("end", [](const Match& mt, int g) { return mt.end(g); }, pyb::arg("group") = 0)
      .def("span", [](const Match& mt, int g) { return mt.span(g); }, pyb::arg("group") = 0)
      .def("expand", [](const Match& mt, const Text& t) { return mt.expand(t); })
      .def("__repr__", [](const Match& mt) {
        return "<kestrix._pysem.Match span=(" + std::to_string(mt.start()) + ", " + std::to_string(mt.end()) + ")>";
      });

  // The GilRelease guards cover just the C++ call: pybind11 converts arguments before it and
  // results after it, both with the GIL held.
  pyb::class_<Regex>(m, "Regex")
      .def(pyb::init<const Text&, int>(), pyb::arg("pattern"), pyb::arg("flags") = 0)
      .def_property_readonly("pattern", &Regex::pattern)
      .def_property_readonly("flags", &Regex::flags)
      .def_property_readonly("groups", &Regex::group_count)
      .def_property_readonly("groupindex", [](const Regex& r) {
        // A new dict on each read, so changing it in Python leaves the Regex as it was.
        pyb::dict out;
        for (const auto& [name, index] : r.group_index()) out[pyb::str(name)] = index;
        return out;
      })
      .def("match", [](const Regex& r, const Text& s, long pos) { return r.match(s, pos); },
           pyb::arg("string"), pyb::arg("pos") = 0, pyb::call_guard<kx::bind::GilRelease>())
      .def("search", [](const Regex& r, const Text& s, long pos) { return r.search(s, pos); },
           pyb::arg("string"), pyb::arg("pos") = 0, pyb::call_guard<kx::bind::GilRelease>())
      .def("fullmatch", [](const Regex& r, const Text& s) { return r.fullmatch(s); },
           pyb::call_guard<kx::bind::GilRelease>())
      .def("finditer", [](const Regex& r, const Text& s) { return r.finditer(s); },
           pyb::call_guard<kx::bind::GilRelease>())
      .def("findall", &findall)
      .def("sub",
           [](const Regex& r, const pyb::object& repl, const Text& s, long count) {
             // A str is a replacement template; any other object is called with each Match and
             // must return text. Those calls enter Python, so this method keeps the GIL, whereas
             // subn takes text alone and can release it.
             if (pyb::isinstance<pyb::str>(repl)) return r.sub(repl.cast<Text>(), s, count);
             return r.sub_fn([&](const Match& mt) { return repl(mt).cast<Text>(); }, s, count);
           },
           pyb::arg("repl"), pyb::arg("string"), pyb::arg("count") = 0)
      .def("subn", [](const Regex& r, const Text& repl, const Text& s, long count) { return r.subn(repl, s, count); },
           pyb::arg("repl"), pyb::arg("string"), pyb::arg("count") = 0, pyb::call_guard<kx::bind::GilRelease>())
      .def("split", [](const Regex& r, const Text& s, long maxsplit) { return r.split(s, maxsplit); },
           pyb::arg("string"), pyb::arg("maxsplit") = 0, pyb::call_guard<kx::bind::GilRelease>());
}

}  // namespace kx::bind
