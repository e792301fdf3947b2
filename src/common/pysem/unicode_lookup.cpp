// Binary searches over the generated character tables.
#include <algorithm>

#include "common/pysem/unicode_tables.hpp"

namespace kx::py::tables {

// Needs ranges sorted by lo and disjoint, so that the last range starting at or before c is the
// only one that can hold it. The begin test covers c below the first range, where std::prev would
// be invalid.
bool in_ranges(std::span<const Range> ranges, char32_t c) {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                             [](char32_t v, const Range& r) { return v < r.lo; });
  return it != ranges.begin() && c <= std::prev(it)->hi;
}

// Needs map sorted by cp. The pointer refers to the table entry itself, so it stays usable as long
// as the table does.
const FullCase* find_case(std::span<const FullCase> map, char32_t c) {
  auto it = std::lower_bound(map.begin(), map.end(), c,
                             [](const FullCase& e, char32_t v) { return e.cp < v; });
  return it != map.end() && it->cp == c ? &*it : nullptr;
}

char32_t map_pair(std::span<const CodePair> map, char32_t c) {
  auto it = std::lower_bound(map.begin(), map.end(), c,
                             [](const CodePair& e, char32_t v) { return e.from < v; });
  return it != map.end() && it->from == c ? it->to : c;
}

// The search is keyed on the lower field, so the table must be sorted by it.
const ExtraCase* find_extra_case(char32_t lower) {
  auto map = sre_extra_cases();
  auto it = std::lower_bound(map.begin(), map.end(), lower,
                             [](const ExtraCase& e, char32_t v) { return e.lower < v; });
  return it != map.end() && it->lower == lower ? &*it : nullptr;
}

}  // namespace kx::py::tables
