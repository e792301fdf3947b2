/*
 * Exposes the core's Unicode text functions to Python as plain module functions, so that tests can
 * run them on the same input as the str methods. Most entries are thin lambdas that pass arguments
 * straight on; they also choose between overloads where an argument is optional. A few return
 * whole lists of positions or values, which lets one call cover a long string of code points.
 */
#include "bindings/pysem/bind_pysem.hpp"
#include "common/pysem/text.hpp"

namespace kx::bind {

using kx::py::Text;
using kx::py::TextView;

namespace {

// Per-code-point class tests over a whole str, so that a test can compare
// every code point at once: the indices where the predicate holds.
template <class Pred>
std::vector<long> where(const Text& s, Pred pred) {
  // Positions are in ascending order and count code points, as Python's str indices do: digits in
  // "a1 2" give [1, 3]. Empty text gives an empty list.
  std::vector<long> out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (pred(s[i])) out.push_back(static_cast<long>(i));
  return out;
}

}  // namespace

void bind_text(pyb::module_& m) {
  // Building the std::string from the bytes object copies its full length, embedded zero bytes
  // included.
  m.def("from_utf8", [](const pyb::bytes& b) { return py::from_utf8(std::string(b)); });
  // Wrapped as bytes because a std::string returned directly would reach Python as a str.
  m.def("to_utf8", [](const Text& s) { return pyb::bytes(py::to_utf8(s)); });

  m.def("where_space", [](const Text& s) { return where(s, py::is_space); });
  m.def("where_decimal", [](const Text& s) { return where(s, py::is_decimal); });
  m.def("where_digit", [](const Text& s) { return where(s, py::is_digit); });
  m.def("where_alpha", [](const Text& s) { return where(s, py::is_alpha); });
  m.def("where_alnum", [](const Text& s) { return where(s, py::is_alnum); });
  m.def("decimal_values", [](const Text& s) {
    // One entry per code point whether or not it is a decimal, so the result lines up with the
    // input by index.
    std::vector<int> out;
    for (char32_t c : s) out.push_back(py::decimal_value(c));
    return out;
  });

  m.def("isspace", [](const Text& s) { return py::isspace(s); });
  m.def("isdigit", [](const Text& s) { return py::isdigit(s); });
  m.def("isdecimal", [](const Text& s) { return py::isdecimal(s); });
  m.def("isalpha", [](const Text& s) { return py::isalpha(s); });
  m.def("isalnum", [](const Text& s) { return py::isalnum(s); });
  m.def("isascii", [](const Text& s) { return py::isascii(s); });
  m.def("isidentifier", [](const Text& s) { return py::isidentifier(s); });
  m.def("lower", [](const Text& s) { return py::lower(s); });
  m.def("upper", [](const Text& s) { return py::upper(s); });

  // None selects the overload without a character set. An empty chars is a set of its own and goes
  // to the other overload, so the two cases stay apart; lstrip and rstrip work the same way.
  m.def("strip", [](const Text& s, std::optional<Text> chars) { return chars ? py::strip(s, *chars) : py::strip(s); },
        pyb::arg("s"), pyb::arg("chars") = pyb::none());
  m.def("lstrip", [](const Text& s, std::optional<Text> chars) { return chars ? py::lstrip(s, *chars) : py::lstrip(s); },
        pyb::arg("s"), pyb::arg("chars") = pyb::none());
  m.def("rstrip", [](const Text& s, std::optional<Text> chars) { return chars ? py::rstrip(s, *chars) : py::rstrip(s); },
        pyb::arg("s"), pyb::arg("chars") = pyb::none());

  m.def("split", [](const Text& s, std::optional<Text> sep, long maxsplit) {
          // Without a separator a different core overload runs, one that takes just the limit. The
          // default of -1 is handed on unchanged in both cases.
          return sep ? py::split(s, *sep, maxsplit) : py::split(s, maxsplit);
        },
        pyb::arg("s"), pyb::arg("sep") = pyb::none(), pyb::arg("maxsplit") = -1);
  m.def("rsplit", [](const Text& s, const Text& sep, long maxsplit) { return py::rsplit(s, sep, maxsplit); },
        pyb::arg("s"), pyb::arg("sep"), pyb::arg("maxsplit") = -1);
  m.def("splitlines", [](const Text& s) { return py::splitlines(s); });
  m.def("join", [](const Text& sep, const std::vector<Text>& parts) { return py::join(sep, parts); });

  m.def("find", [](const Text& s, const Text& sub, long start) { return py::find(s, sub, start); },
        pyb::arg("s"), pyb::arg("sub"), pyb::arg("start") = 0);
  m.def("rfind", [](const Text& s, const Text& sub) { return py::rfind(s, sub); });
  m.def("count", [](const Text& s, const Text& sub) { return py::count(s, sub); });
  m.def("contains", [](const Text& s, const Text& sub) { return py::contains(s, sub); });
  m.def("startswith", [](const Text& s, const Text& p) { return py::startswith(s, p); });
  m.def("endswith", [](const Text& s, const Text& p) { return py::endswith(s, p); });
  m.def("replace", [](const Text& s, const Text& o, const Text& n, long count) { return py::replace(s, o, n, count); },
        pyb::arg("s"), pyb::arg("old"), pyb::arg("new"), pyb::arg("count") = -1);

  // Both bounds are required here because a long cannot hold None; slice_from and slice_to stand
  // in for s[start:] and s[:stop].
  m.def("slice", [](const Text& s, long start, long stop) { return py::slice(s, start, stop); });
  m.def("slice_from", [](const Text& s, long start) { return py::slice_from(s, start); });
  m.def("slice_to", [](const Text& s, long stop) { return py::slice_to(s, stop); });
  // The core gives a single code point, made into a text of length one since Python has no
  // character type.
  m.def("at", [](const Text& s, long i) { return Text(1, py::at(s, i)); });
  m.def("length", [](const Text& s) { return static_cast<long>(s.size()); });

  m.def("to_int", [](const Text& s) { return py::to_int(s); });
  m.def("to_float", [](const Text& s) { return py::to_float(s); });
  // The argument must fit in 64 bits; a larger Python int is refused with TypeError before the
  // core is called.
  m.def("from_int", [](long long n) { return py::from_int(n); });
}

}  // namespace kx::bind
