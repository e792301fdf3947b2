/*
 * Sorts a pass's entries, turns them into a plain list, and folds two successive passes into one.
 */
#include "chatlens/items/pass_result.hpp"

#include <utility>

namespace kx::chatlens {

void PassResult::sort_top_left(const Items& given) { sort_slots_by_position(entries_, given); }

Items PassResult::to_items(const Items& given) const {
  if (given_list_) return given;
  return materialize_slots(entries_, given);
}

PassResult PassResult::then(const PassResult& next) const {
  if (next.given_list_) return *this;
  if (given_list_) return next;
  PassResult out;
  out.entries_.reserve(next.entries_.size());
  for (const auto& e : next.entries_) {
    if (const auto* pos = std::get_if<std::size_t>(&e)) {
      // A position in `next` indexes this pass's entries: keep 5, keep 2 followed by keep 1 gives
      // keep 2.
      out.entries_.push_back(entries_.at(*pos));
    } else {
      out.entries_.push_back(e);
    }
  }
  return out;
}

}  // namespace kx::chatlens
