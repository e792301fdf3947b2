/*
 * Resolves a pass's entries, each a position in the given list or an item of its own, into a
 * sorted or plain item list, and folds two passes into one whose positions count the first pass's
 * input.
 */
#include "chatlens/attribution/pass_result.hpp"

#include <algorithm>
#include <utility>

namespace kx::chatlens {

void PassResult::sort_top_left(const Items& given) {
  std::stable_sort(entries_.begin(), entries_.end(), [&given](const Entry& a, const Entry& b) {
    const IRect& ra = item_of(a, given).rect;
    const IRect& rb = item_of(b, given).rect;
    return std::pair(ra.y1, ra.x1) < std::pair(rb.y1, rb.x1);
  });
}

Items PassResult::to_items(const Items& given) const {
  if (given_list_) return given;
  Items out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(item_of(e, given));
  return out;
}

PassResult PassResult::then(const PassResult& next) const {
  if (next.given_list_) return *this;
  if (given_list_) return next;
  PassResult out;
  out.entries_.reserve(next.entries_.size());
  // Positions in `next` count this pass's entries, so each is swapped for the entry it points at:
  // {5, 7} here and {1} there give {7}.
  for (const auto& e : next.entries_) {
    if (const auto* pos = std::get_if<std::size_t>(&e)) {
      out.entries_.push_back(entries_.at(*pos));
    } else {
      out.entries_.push_back(e);
    }
  }
  return out;
}

}  // namespace kx::chatlens
