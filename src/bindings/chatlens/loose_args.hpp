// The analyser's functions take their text, line and list arguments
// loosely, as their Python originals do: None where a text or a list is
// expected counts as the empty one.  `loose(&f)` wraps a core function so
// that each such parameter also accepts None; every other parameter keeps
// its own conversion.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "bindings/chatlens/impl_table.hpp"
#include "chatlens/core/records.hpp"

namespace kx::bind::chatlens {

template <class T>
struct Loose {
  using type = T;
  static const T& get(const type& v) { return v; }
};

template <>
struct Loose<py::TextView> {
  using type = std::optional<py::Text>;
  static py::TextView get(const type& v) { return v ? py::TextView(*v) : py::TextView(); }
};

template <class T>
struct LooseList {
  using type = std::optional<std::vector<T>>;
  static const std::vector<T>& get(const type& v) {
    static const std::vector<T> empty;
    return v ? *v : empty;
  }
};

template <>
struct Loose<py::Text> {
  using type = std::optional<py::Text>;
  static py::Text get(const type& v) { return v ? *v : py::Text(); }
};
template <> struct Loose<kx::chatlens::Boxes> : LooseList<kx::chatlens::OcrBox> {};
template <> struct Loose<kx::chatlens::Items> : LooseList<kx::chatlens::PseudoItem> {};
template <> struct Loose<std::vector<IRect>> : LooseList<IRect> {};
template <> struct Loose<std::vector<FRect>> : LooseList<FRect> {};

template <class A>
using LooseOf = Loose<std::remove_cvref_t<A>>;

template <class R, class... A>
auto loose(R (*fn)(A...)) {
  return [fn](typename LooseOf<A>::type... args) -> R { return fn(LooseOf<A>::get(args)...); };
}

}  // namespace kx::bind::chatlens
