// File cards: the detector and its signals, card matching, multi-file
// splits, card zones and icon items, file items from cards.
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/item_passes.hpp"
#include "chatlens/filecards/card_detector.hpp"
#include "chatlens/filecards/card_items.hpp"
#include "chatlens/filecards/card_match.hpp"
#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/filecards/multi_file_split.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

namespace {

// The parts, or a list holding `it` itself when it stays whole.
pyb::object split_multi_file_item(pyb::object it, std::optional<kc::Boxes> boxes, FPoint origin, int img_w,
                                  std::optional<kc::Cards> file_cards) {
  // `given` holds the item in two forms: the C++ copy that is split, and a Python list with the
  // original object for the case that it stays whole.
  const GivenItems given = load_given_item(it);
  // None for the boxes or the cards is treated as an empty list. The temporaries made for that
  // live until the call returns.
  auto parts = kc::split_multi_file_parts(given.items.front(), boxes ? *boxes : kc::Boxes(), origin, img_w,
                                          file_cards ? *file_cards : kc::Cards());
  // An empty optional means no split. The caller gets a list in either case, but only here does it
  // hold the original object; the parts of a split are new objects.
  if (!parts) return given.list;
  return pyb::cast(*parts);
}

}  // namespace

// As in the sender bindings, the C++ functions named `_pass` go through `item_pass`. The
// single-item split is the exception among the list-returning operations: it has its own wrapper
// above, because it must hand back the original object when nothing is split.
void bind_filecards(ImplTable& t) {
  t.def("_side_for_card", &kc::side_for_card);
  t.def("_is_file_message_name", loose(&kc::is_file_message_name));
  t.def("_match_nearest_file_card", loose(&kc::match_nearest_file_card));
  t.def("_file_card_rect_for_item", loose(&kc::file_card_rect_for_item));
  t.def("_detect_file_card_rects", &kc::detect_file_card_rects);
  t.def("_file_card_has_file_signals", loose(&kc::file_card_has_file_signals));
  t.def("_filter_valid_file_cards", loose(&kc::filter_valid_file_cards));
  t.def("_split_multi_file_item", &split_multi_file_item);
  t.def("_split_multi_file_items", item_pass(&kc::split_multi_file_pass));
  t.def("_ensure_file_items_from_cards", item_pass(&kc::ensure_file_items_pass));
  t.def("_expanded_file_card_rect", &kc::expanded_file_card_rect);
  t.def("_point_in_local_rect", &kc::point_in_local_rect);
  t.def("_rect_in_file_card_zone", loose(&kc::rect_in_file_card_zone));
  t.def("_is_spurious_file_icon_item", loose(&kc::is_spurious_file_icon_item));
  t.def("_prune_file_icon_spurious_items", item_pass(&kc::prune_file_icon_spurious_pass));
  t.def("_item_center_in_card", &kc::item_center_in_card);
  t.def("_is_file_card_fragment_name", loose(&kc::is_file_card_fragment_name));
  t.def("_merge_items_by_file_cards", item_pass(&kc::merge_items_by_file_cards_pass));
}

}  // namespace kx::bind::chatlens
