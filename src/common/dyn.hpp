// A loosely typed value for what crosses the binding untyped: raw OCR
// engine results (`Any`), meta records (`dict[str, Any]`) and item extras.
// Converted from and to Python objects once, at the binding boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx {

struct Dyn;
using DynList = std::vector<Dyn>;                          // list (or tuple)
using DynDict = std::vector<std::pair<std::string, Dyn>>;  // dict, insertion order

struct Dyn {
  // None, bool, int, float, str, list/tuple, dict.  `is_tuple` keeps a
  // tuple a tuple on the way back to Python.
  std::variant<std::monostate, bool, long long, double, py::Text, DynList, DynDict> v;
  bool is_tuple = false;

  Dyn() = default;
  Dyn(std::monostate) {}
  Dyn(bool b) : v(b) {}
  Dyn(int i) : v(static_cast<long long>(i)) {}
  Dyn(long long i) : v(i) {}
  Dyn(double d) : v(d) {}
  Dyn(py::Text s) : v(std::move(s)) {}
  Dyn(const char32_t* s) : v(py::Text(s)) {}
  Dyn(DynList l, bool tuple = false) : v(std::move(l)), is_tuple(tuple) {}
  Dyn(DynDict d) : v(std::move(d)) {}

  bool is_none() const { return v.index() == 0; }
  bool is_bool() const { return v.index() == 1; }
  bool is_int() const { return v.index() == 2; }
  bool is_float() const { return v.index() == 3; }
  bool is_number() const { return is_int() || is_float(); }  // bool excluded
  bool is_str() const { return v.index() == 4; }
  bool is_list() const { return v.index() == 5; }
  bool is_dict() const { return v.index() == 6; }

  bool as_bool() const { return std::get<bool>(v); }
  long long as_int() const { return std::get<long long>(v); }
  double as_number() const { return is_int() ? static_cast<double>(as_int()) : std::get<double>(v); }
  const py::Text& as_str() const { return std::get<py::Text>(v); }
  const DynList& as_list() const { return std::get<DynList>(v); }
  DynList& as_list() { return std::get<DynList>(v); }
  const DynDict& as_dict() const { return std::get<DynDict>(v); }
  DynDict& as_dict() { return std::get<DynDict>(v); }

  // Python truthiness.
  bool truthy() const;

  friend bool operator==(const Dyn& a, const Dyn& b) { return a.v == b.v; }
};

// str(value) of a str, bool, int or float; nullopt for None and containers.
std::optional<py::Text> scalar_str(const Dyn& value);

// An ordered string-keyed map with dict semantics (insertion order kept,
// assigning an existing key keeps its place, erasing removes it).
class DynMap {
 public:
  using Entry = std::pair<std::string, Dyn>;

  bool contains(const std::string& key) const { return find(key) != nullptr; }
  const Dyn* find(const std::string& key) const;
  Dyn* find(const std::string& key);
  // d.get(key) as text: the value when it is a str, else the fallback.
  py::Text get_text(const std::string& key, py::TextView fallback = U"") const;
  bool get_flag(const std::string& key) const;  // truthiness of d.get(key)
  void set(const std::string& key, Dyn value);
  bool erase(const std::string& key);
  // dict(a, **b): this map's entries overwritten and extended by other's.
  void update(const DynMap& other);

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  friend bool operator==(const DynMap&, const DynMap&);

 private:
  std::vector<Entry> entries_;
};

}  // namespace kx
