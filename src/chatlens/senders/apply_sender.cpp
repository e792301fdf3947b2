/*
 * Three splits are tried in turn, the embedded form, the at-marker prefix and the general name
 * split, and the first accepted one wins. Each works on the original item, so a rejected attempt
 * leaves no trace in the result.
 */
#include "chatlens/senders/apply_sender.hpp"

#include "chatlens/items/item_rules.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/prefix_split.hpp"

namespace kx::chatlens {
namespace {

PseudoItem with_sender(const PseudoItem& it, Text name, const Text& sender) {
  PseudoItem out = it;
  out.name = std::move(name);
  out.extras.set("sender", Dyn(sender));
  return out;
}

}  // namespace

PseudoItem apply_sender_to_item(const PseudoItem& it) {
  if (it.side == U"right") return it;
  PseudoItem embedded = try_split_embedded_sender(it);
  if (embedded.extras.get_flag("sender")) return embedded;
  const Text name = stripped_name(it);
  const auto [at_body, at_sender] = split_wechat_at_prefix(name);
  if (!at_sender.empty() && is_plausible_sender_for_item(at_sender, it)) {
    const Text body = with_trailing_blank(at_body);
    // When nothing but the nickname was read, the name becomes a single blank, so it is never
    // empty.
    return with_sender(it, body.empty() ? Text(U" ") : body, at_sender);
  }
  if (!should_try_split_sender(name)) return it;
  const auto [body, sender] = split_name_sender(name);
  // The general split is the loosest, so its sender must both look like a label and be plausible
  // for this item.
  if (sender.empty() || !looks_like_sender_label(sender) || !is_plausible_sender_for_item(sender, it)) return it;
  const Text new_name = with_trailing_blank(body);
  // Unlike the at-marker case, an empty body here keeps the old name whole.
  return with_sender(it, new_name.empty() ? it.name : new_name, sender);
}

}  // namespace kx::chatlens
