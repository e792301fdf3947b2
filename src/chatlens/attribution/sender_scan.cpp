/*
 * Holds what the nickname searches ask again and again about one screenshot: its items, OCR boxes,
 * origin and width, with the answers worked out on first use. Facts about items are stored by
 * index and facts about OCR lines by their texts. The const methods only compute; the others may
 * fill a cache, so callers need a scan they can change.
 */
#include "chatlens/attribution/sender_scan.hpp"

#include <cmath>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr double kNicknameColumnShare = 0.48;


}  // namespace

// One empty slot per item is made here, so an index at or past the item count makes row() throw
// through at().
SenderScan::SenderScan(const Items& items, const Boxes& boxes, FPoint origin, int img_w)
    : items_(items),
      boxes_(boxes),
      origin_(origin),
      img_w_(img_w),
      ox_(trunc_px(origin.x)),
      oy_(trunc_px(origin.y)),
      rows_(items.size()) {}

double SenderScan::left_column_limit() const { return img_w_ ? img_w_ * kNicknameColumnShare : 0.0; }

IRect SenderScan::local_rect(const PseudoItem& it) const {
  // Subtracts the truncated origin, so screen rects and OCR boxes can be compared in the image's
  // coordinates.
  return {it.rect.x1 - ox_, it.rect.y1 - oy_, it.rect.x2 - ox_, it.rect.y2 - oy_};
}

const SenderScan::RowFacts& SenderScan::row(std::size_t i) {
  auto& slot = rows_.at(i);
  if (!slot) {
    RowFacts f;
    f.sender_row = is_sender_label_row(items_[i]);
    // For an item that is no sender row the nickname stays empty and both flags keep their
    // defaults. Plausible is the stricter flag: a label that is also a known short reply is a
    // label but not plausible.
    if (f.sender_row) {
      f.sender = sender_label_text(items_[i]);
      f.label = !f.sender.empty() && looks_like_sender_label(f.sender);
      f.plausible = f.label && !k::VALID_SHORT_REPLY.contains(py::strip(f.sender));
    }
    slot = std::move(f);
  }
  return *slot;
}

bool SenderScan::is_sender_row(std::size_t i) { return row(i).sender_row; }
const Text& SenderScan::row_sender(std::size_t i) { return row(i).sender; }
bool SenderScan::row_sender_is_label(std::size_t i) { return row(i).label; }
bool SenderScan::row_sender_is_plausible(std::size_t i) { return row(i).plausible; }

const std::vector<std::size_t>& SenderScan::sender_rows() {
  // The optional tells "not searched yet" from "searched and none found", so a list without rows
  // is walked only once.
  if (!sender_rows_) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (is_sender_row(i)) found.push_back(i);
    sender_rows_ = std::move(found);
  }
  return *sender_rows_;
}

Boxes SenderScan::boxes_with_bottom_in(double y2_min, double y2_max) const {
  const double x_limit = left_column_limit();
  Boxes out;
  for (const auto& b : boxes_)
    if (b.cx() < x_limit && b.y2 >= y2_min && b.y2 <= y2_max) out.push_back(b);
  return out;
}

const LineFacts& SenderScan::facts(const Boxes& line) {
  // The key is the box texts in order, so a line met again while searching for another item is not
  // classified anew.
  std::vector<Text> key;
  key.reserve(line.size());
  for (const auto& b : line) key.push_back(b.text);
  auto found = lines_.find(key);
  if (found != lines_.end()) return found->second;
  LineFacts f;
  f.text = join_sender_line_boxes(line);
  f.length = f.text.size();
  f.short_reply = k::VALID_SHORT_REPLY.contains(py::strip(f.text));
  f.sender_line = line_looks_like_sender(f.text, line);
  f.label = looks_like_sender_label(f.text);
  f.quote_author = is_quote_author_fragment(f.text);
  return lines_.emplace(std::move(key), std::move(f)).first->second;
}

}  // namespace kx::chatlens
