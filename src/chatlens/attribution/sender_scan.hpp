// What the sender searches ask again and again of one item list and one
// set of OCR lines, worked out once per call.
//
// The searches walk the list upwards from every received message and
// re-read the same nickname lines from the same boxes; a `SenderScan` keeps
// each item's sender-row facts and each OCR line's nickname facts the first
// time they are needed.  It refers to the caller's list and boxes, which
// must outlive it, and is used on one thread.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "chatlens/core/records.hpp"
#include "chatlens/senders/sender_lines.hpp"

namespace kx::chatlens {

// Nickname facts of one OCR text line, judged from its texts alone.
struct LineFacts {
  Text text;                  // the line's boxes joined into one nickname
  std::size_t length = 0;     // characters of `text`
  bool short_reply = false;   // the stripped text is a one-word reply
  bool sender_line = false;   // a nickname line (no pixels consulted)
  bool label = false;         // the text has the form of a nickname row
  bool quote_author = false;  // the text is the author part of a quotation
};

// The text of the line with the smallest key offered so far; the earlier
// line stays on a full tie.
template <class Key>
class BestLine {
 public:
  void offer(const Key& key, const Text& text) {
    if (!key_ || key < *key_) {
      key_ = key;
      text_ = text;
    }
  }
  const Text& text() const { return text_; }

 private:
  std::optional<Key> key_;
  Text text_;
};

class SenderScan {
 public:
  SenderScan(const Items& items, const Boxes& boxes, FPoint origin, int img_w);

  const Items& items() const { return items_; }
  const Boxes& boxes() const { return boxes_; }
  int img_w() const { return img_w_; }
  FPoint origin() const { return origin_; }
  int ox() const { return ox_; }
  int oy() const { return oy_; }
  // img_w x 0.48, the right edge of nickname positions; 0 without a width.
  double left_column_limit() const;
  // The item's rect in screenshot pixels.
  IRect local_rect(const PseudoItem& it) const;

  // `_is_sender_label_row` of items[i].
  bool is_sender_row(std::size_t i);
  // `_sender_label_text` of items[i].
  const Text& row_sender(std::size_t i);
  // The row's sender is non-empty and has the form of a nickname row.
  bool row_sender_is_label(std::size_t i);
  // ... and, stripped, is not a one-word reply.
  bool row_sender_is_plausible(std::size_t i);
  // Positions of the sender rows, in list order.
  const std::vector<std::size_t>& sender_rows();

  // The boxes, in input order, whose centre lies left of the nickname
  // column limit and whose bottom lies within [y2_min, y2_max].
  Boxes boxes_with_bottom_in(double y2_min, double y2_max) const;
  // Facts of a line whose boxes are in left-to-right order, as
  // `cluster_ocr_lines_by_y` gives them.
  const LineFacts& facts(const Boxes& line);

 private:
  struct RowFacts {
    bool sender_row = false;
    Text sender;
    bool label = false;
    bool plausible = false;
  };
  const RowFacts& row(std::size_t i);

  const Items& items_;
  const Boxes& boxes_;
  FPoint origin_;
  int img_w_;
  int ox_, oy_;
  std::vector<std::optional<RowFacts>> rows_;
  std::optional<std::vector<std::size_t>> sender_rows_;
  std::map<std::vector<Text>, LineFacts> lines_;
};

}  // namespace kx::chatlens
