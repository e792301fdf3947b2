/*
 * Rebuilds items that read as notices as centred system items, and drops left-side messages that
 * are notices or repeat one nearby. Both passes walk the list in order and emit slots, either an
 * index into the input for an untouched item or a newly built item, which the plain variants
 * materialize against that same list. The dropping pass compares only with items already of kind
 * "system" and side "center", so notices still held as messages count as evidence only after
 * normalizing.
 */
#include "chatlens/bubbles/system_items.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "chatlens/layout/system_notice.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMinContainedLength = 6;  // a shorter contained text is no evidence
constexpr std::size_t kPrefixLength = 24;
constexpr std::size_t kMinPrefixLength = 10;
constexpr int kNearNoticeDy = 45;               // px between item and notice tops
constexpr std::size_t kMinInvitationLength = 12;
constexpr TextView kInvitation = U"邀请";

bool is_centred_notice(const PseudoItem& it) { return it.kind == U"system" && it.side == U"center"; }

bool reads_as_notice(const PseudoItem& it, int img_w, IPoint origin) {
  const Text name = py::strip(it.name);
  if (is_system_text(name)) return true;
  // An item at x 500 to 700 with origin.x 100 is tested as 400 to 600, centre 500, against img_w.
  const double x1 = it.rect.x1 - origin.x, x2 = it.rect.x2 - origin.x;
  return looks_like_center_system_bar(name, (x1 + x2) * 0.5, x1, x2, img_w);
}

// The item repeats one of the notices near it.
bool repeats_near_notice(const PseudoItem& it, const Text& name, const std::vector<const PseudoItem*>& notices) {
  for (const PseudoItem* notice : notices) {
    if (std::abs(it.rect.y1 - notice->rect.y1) > kNearNoticeDy) continue;
    const Text sname = py::strip(notice->name);
    if (system_text_overlap(name, sname)) return true;
    // Two invitations this close count as one even when their wording differs; only the message's
    // own length is checked, not the notice's.
    if (py::contains(name, kInvitation) && py::contains(sname, kInvitation) && name.size() >= kMinInvitationLength)
      return true;
  }
  return false;
}

}  // namespace

PseudoItem make_notice_item(Text name, IRect rect, bool selected, DynMap extras) {
  PseudoItem it;
  it.name = std::move(name);
  it.class_name = U"Vodizu::ChatItemView";
  it.side = U"center";
  it.rect = rect;
  it.selected = selected;
  it.kind = U"system";
  it.extras = std::move(extras);
  return it;
}

ItemSlots normalize_system_messages_slots(const Items& items, int img_w, IPoint origin) {
  ItemSlots out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (!reads_as_notice(it, img_w, origin)) {
      out.emplace_back(i);
      continue;
    }
    // The input is const, so the extras are copied before "sender" goes; aid and other fields not
    // passed on are left at their defaults.
    DynMap extras = it.extras;
    extras.erase("sender");
    out.emplace_back(make_notice_item(it.name, it.rect, it.selected, std::move(extras)));
  }
  return out;
}

Items normalize_system_messages(const Items& items, int img_w, IPoint origin) {
  return materialize_slots(normalize_system_messages_slots(items, img_w, origin), items);
}

bool system_text_overlap(py::TextView a_in, py::TextView b_in) {
  const Text a = py::strip(a_in), b = py::strip(b_in);
  if (a.empty() || b.empty()) return false;
  const Text& shorter = a.size() <= b.size() ? a : b;
  const Text& longer = a.size() <= b.size() ? b : a;
  // Three characters may match inside six (3 * 2 >= 6) but not inside seven.
  const bool enough_to_contain = shorter.size() >= kMinContainedLength || shorter.size() * 2 >= longer.size();
  if (enough_to_contain && py::contains(longer, shorter)) return true;
  // A shorter text of 10 to 24 characters that begins the longer one has already matched above, so
  // this decides only for two texts beyond 24.
  const std::size_t n = std::min({a.size(), b.size(), kPrefixLength});
  if (n < kMinPrefixLength) return false;
  return a.compare(0, n, b, 0, n) == 0;
}

std::optional<ItemSlots> drop_left_system_message_duplicates_slots(const Items& items) {
  std::vector<const PseudoItem*> notices;
  for (const PseudoItem& it : items)
    if (is_centred_notice(it)) notices.push_back(&it);
  if (notices.empty()) return std::nullopt;
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (it.kind == U"message" && it.side == U"left") {
      const Text name = py::strip(it.name);
      // A notice text is dropped at any distance from the centred notices; only a repeat must be
      // near.
      if (is_system_text(name) || repeats_near_notice(it, name, notices)) continue;
    }
    out.emplace_back(i);
  }
  return out;
}

Items drop_left_system_message_duplicates(const Items& items) {
  std::optional<ItemSlots> slots = drop_left_system_message_duplicates_slots(items);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens
