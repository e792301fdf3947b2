// Word sets and text tables of the analyser's constants.
//
// Both keep their entries in the order they were written (the order in
// which the Python objects are built) and answer membership and look-ups
// in constant time.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx::chatlens::k {

// Hashing that accepts both Text and TextView, so look-ups need no copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(py::TextView s) const noexcept { return std::hash<py::TextView>{}(s); }
};

// An immutable set of texts (Python frozenset); exact comparison.
class TextSet {
 public:
  TextSet(std::initializer_list<py::Text> words) : TextSet(std::vector<py::Text>(words)) {}
  explicit TextSet(std::vector<py::Text> words) {
    for (auto& w : words) {
      if (members_.insert(w).second) order_.push_back(std::move(w));
    }
  }

  bool contains(py::TextView s) const { return members_.find(s) != members_.end(); }
  std::size_t size() const { return order_.size(); }
  // Members in the order they were written.
  const std::vector<py::Text>& items() const { return order_; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }

 private:
  std::vector<py::Text> order_;
  std::unordered_set<py::Text, TextHash, std::equal_to<>> members_;
};

// An immutable text-to-text table (Python dict); keys in written order.
class TextMap {
 public:
  using Entry = std::pair<py::Text, py::Text>;

  TextMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) {
      if (index_.emplace(key, order_.size()).second) {
        order_.emplace_back(key, value);
      } else {
        order_[index_.find(key)->second].second = value;  // a later key wins, as in a dict
      }
    }
  }

  // The value for `key`, or nullptr when the key is absent.
  const py::Text* find(py::TextView key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &order_[it->second].second;
  }
  bool contains(py::TextView key) const { return find(key) != nullptr; }
  std::size_t size() const { return order_.size(); }
  const std::vector<Entry>& items() const { return order_; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }

 private:
  std::vector<Entry> order_;
  std::unordered_map<py::Text, std::size_t, TextHash, std::equal_to<>> index_;
};

}  // namespace kx::chatlens::k
