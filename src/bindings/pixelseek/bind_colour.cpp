// Colour helpers: parse_color, color_to_hex, sim_to_tolerance.
#include "bindings/pixelseek/natives.hpp"
#include "pixelseek/messages.hpp"

namespace kx::pixelseek::bind {

namespace {
// Reads a colour given as a sequence, a packed integer or text into red, green and blue, and
// offers the hex and tolerance conversions. parse_color picks the route by type, then sends text
// with a comma to the decimal reader and other text to the hex reader. Numbers are masked rather
// than range-checked, so values too large or negative wrap.
constexpr long kByteMask = 0xFF;
constexpr long kRgbMask = 0xFFFFFF;

// int(v) & mask, on the host's unbounded integers.
long masked_int(pyb::handle v, long mask) {
  // Masking happens on host integers, so a number of any size is cut down before it must fit a
  // long: with mask 0xFF, 300 gives 44 and -1 gives 255.
  pyb::object as_int = pyb::reinterpret_steal<pyb::object>(PyNumber_Long(v.ptr()));
  if (!as_int) throw pyb::error_already_set();
  pyb::object masked = pyb::reinterpret_steal<pyb::object>(PyNumber_And(as_int.ptr(), pyb::int_(mask).ptr()));
  if (!masked) throw pyb::error_already_set();
  return PyLong_AsLong(masked.ptr());
}

int channel(pyb::handle v) { return static_cast<int>(masked_int(v, kByteMask)); }

bool is_sequence_of_three(pyb::handle color) {
  // Longer sequences pass too; parse_color reads the first three items and ignores the rest.
  return (PyTuple_Check(color.ptr()) || PyList_Check(color.ptr())) && pyb::len(color) >= 3;
}

pyb::str text_form(pyb::handle color) {
  pyb::str s = truthy(color) ? pyb::str(color) : pyb::str("");
  return s.attr("strip")();
}

Rgb parse_decimal_parts(pyb::handle color, const pyb::str& s) {
  pyb::list parts = s.attr("split")(",");
  if (pyb::len(parts) < 3) {
    throw pyb::value_error(std::string(msg::kBadColour) + host_repr(color));
  }
  auto part = [&](int i) { return channel(parts[i].attr("strip")()); };
  return Rgb{part(0), part(1), part(2)};
}

Rgb parse_hex_text(pyb::handle color, pyb::str s) {
  // The order matters: prefixes go first, then everything from the first "-", and only then is the
  // length checked. "0x10FF20-050505" is thus read as "10FF20".
  if (truthy(s.attr("startswith")("#"))) s = s[pyb::slice(1, std::nullopt, std::nullopt)];
  if (truthy(s.attr("lower")().attr("startswith")("0x"))) s = s[pyb::slice(2, std::nullopt, std::nullopt)];
  if (truthy(s.attr("__contains__")("-"))) s = s.attr("split")("-", 1)[pyb::int_(0)];
  if (pyb::len(s) != 6) {
    throw pyb::value_error(std::string(msg::kBadColour) + host_repr(color) + std::string(msg::kExpectHex));
  }
  pyb::object value = pyb::reinterpret_steal<pyb::object>(PyLong_FromUnicodeObject(s.ptr(), 16));
  if (!value) throw pyb::error_already_set();
  return rgb_from_packed(static_cast<std::uint32_t>(masked_int(value, kRgbMask)));
}
}  // namespace

Rgb parse_color(pyb::handle color) {
  if (is_sequence_of_three(color)) {
    pyb::sequence items = pyb::reinterpret_borrow<pyb::sequence>(color);
    return Rgb{channel(items[0]), channel(items[1]), channel(items[2])};
  }
  // Integers must be taken before text_form, which would turn 0 into empty text and so into an
  // error.
  if (PyLong_Check(color.ptr())) {
    return rgb_from_packed(static_cast<std::uint32_t>(masked_int(color, kRgbMask)));
  }
  pyb::str s = text_form(color);
  if (pyb::len(s) == 0) throw pyb::value_error(std::string(msg::kEmptyColour));
  if (truthy(s.attr("__contains__")(","))) return parse_decimal_parts(color, s);
  return parse_hex_text(color, s);
}

void bind_colour(pyb::module_& m) {
  m.def("parse_color", [](pyb::handle color) {
    const Rgb c = parse_color(color);
    return pyb::make_tuple(c.r, c.g, c.b);
  });
  m.def("color_to_hex", [](pyb::handle r, pyb::handle g, pyb::handle b) {
    return color_to_hex(channel(r), channel(g), channel(b));
  });
  m.def("sim_to_tolerance", [](pyb::handle sim) { return sim_to_tolerance(host_float(sim)); });
}

}  // namespace kx::pixelseek::bind
