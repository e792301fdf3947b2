// The registry of the analyser's module constants: every constant once, in
// the order the module binds them, with its Python name and a typed
// reference to the C++ object that is its single definition.  The binding
// builds the module's Python objects from this table.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "chatlens/setup/ocr_fixes.hpp"
#include "chatlens/setup/text_collections.hpp"
#include "common/pysem/regex.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens::k {

// The Python object a constant becomes.
enum class PyKind {
  Pattern,       // re.Pattern
  PatternTuple,  // tuple of re.Pattern
  Str,           // str
  StrTuple,      // tuple of str
  StrFrozenset,  // frozenset of str
  FixTable,      // tuple of (re.Pattern, str) pairs
  StrDict,       // dict of str to str
  Int,           // int
  Float,         // float
};

// One alternative per kind, in the order of PyKind.
using ConstantRef = std::variant<const py::Regex*, const std::vector<py::Regex>*, const py::TextView*,
                                 const std::vector<py::Text>*, const TextSet*, const FixTable*,
                                 const TextMap*, const int*, const double*>;

template <PyKind K>
using RefOf = std::variant_alternative_t<static_cast<std::size_t>(K), ConstantRef>;
static_assert(std::variant_size_v<ConstantRef> == static_cast<std::size_t>(PyKind::Float) + 1);
static_assert(std::is_same_v<RefOf<PyKind::Pattern>, const py::Regex*>);
static_assert(std::is_same_v<RefOf<PyKind::Str>, const py::TextView*>);
static_assert(std::is_same_v<RefOf<PyKind::StrFrozenset>, const TextSet*>);
static_assert(std::is_same_v<RefOf<PyKind::Int>, const int*>);
static_assert(std::is_same_v<RefOf<PyKind::Float>, const double*>);

struct ConstantEntry {
  std::string_view name;  // the Python name, leading underscore included
  ConstantRef ref;

  PyKind kind() const { return static_cast<PyKind>(ref.index()); }
};

// Every module constant in binding order.  Holds only addresses, so it may
// be called at any time; the objects it points to are those of patterns,
// ocr_fixes, words and tuning.
const std::vector<ConstantEntry>& constant_table();

}  // namespace kx::chatlens::k
