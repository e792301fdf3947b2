/*
 * Gives loosely typed values their Python meaning: truth, text for scalars, and dict behaviour
 * over a plain vector of entries. Lookup is a linear scan, and the writes through `set` rely on it
 * to keep each key unique. `update` goes through `set`, so it inherits that rule, and equality
 * depends on it.
 */
#include "common/dyn.hpp"

#include <algorithm>

#include "common/pysem/format.hpp"

namespace kx {

bool Dyn::truthy() const {
  // The case numbers follow the order of the variant's alternatives in `Dyn`, so a change there
  // must be made here as well.
  switch (v.index()) {
    case 0: return false;
    case 1: return std::get<bool>(v);
    case 2: return std::get<long long>(v) != 0;
    case 3: return std::get<double>(v) != 0.0;
    case 4: return !std::get<py::Text>(v).empty();
    case 5: return !std::get<DynList>(v).empty();
    default: return !std::get<DynDict>(v).empty();
  }
}

std::optional<py::Text> scalar_str(const Dyn& value) {
  if (value.is_str()) return value.as_str();
  if (value.is_bool()) return py::T(py::repr_bool(value.as_bool()));
  if (value.is_int()) return py::from_int(value.as_int());
  if (value.is_float()) return py::T(py::repr_float(value.as_number()));
  return std::nullopt;
}

const Dyn* DynMap::find(const std::string& key) const {
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

Dyn* DynMap::find(const std::string& key) {
  for (auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

py::Text DynMap::get_text(const std::string& key, py::TextView fallback) const {
  const Dyn* d = find(key);
  if (d && d->is_str()) return d->as_str();
  return py::Text(fallback);
}

bool DynMap::get_flag(const std::string& key) const {
  const Dyn* d = find(key);
  return d && d->truthy();
}

void DynMap::set(const std::string& key, Dyn value) {
  // Overwriting in place keeps the key's position; only a key not found is appended. An append may
  // move the entries, so pointers from an earlier `find` don't outlive it.
  if (Dyn* d = find(key)) {
    *d = std::move(value);
    return;
  }
  entries_.emplace_back(key, std::move(value));
}

bool DynMap::erase(const std::string& key) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void DynMap::update(const DynMap& other) {
  for (const auto& e : other.entries_) set(e.first, e.second);
}

bool operator==(const DynMap& a, const DynMap& b) {
  // dict equality ignores order.
  if (a.size() != b.size()) return false;
  // One direction is enough: with equal sizes and unique keys, finding each of a's keys in b
  // leaves b no extra key.
  for (const auto& e : a.entries_) {
    const Dyn* o = b.find(e.first);
    if (!o || !(*o == e.second)) return false;
  }
  return true;
}

}  // namespace kx
