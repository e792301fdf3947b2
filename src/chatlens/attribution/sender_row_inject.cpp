// Sender rows injected for OCR nickname lines that the item list lacks.
#include <algorithm>
#include <cstdlib>

#include "chatlens/attribution/sender_labels.hpp"
#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

// A nickname box must have its centre left of this share of the image width.
constexpr double kNicknameColumnShare = 0.48;
constexpr std::size_t kMinNicknameLength = 3;
constexpr int kSameTopSlack = 12;   // tops this close name the same row
constexpr int kSameLeftSlack = 24;  // left edges this close on overlapping rows

// A sender row already in the list (or injected), with its plain nickname.
struct KnownRow {
  IRect rect;
  Text sender;
  Text core;
};

// Collects the rows a new line is checked against: labelled sender rows, and items that are not
// yet rows but whose name has the at-sender form. Other items are passed over.
std::vector<KnownRow> known_rows(const Items& items) {
  std::vector<KnownRow> rows;
  for (const auto& it : items) {
    Text sender;
    if (is_sender_label_row(it)) {
      sender = sender_label_text(it);
    } else if (const Text name = stripped_name(it); is_wechat_at_sender_name(name)) {
      sender = normalize_wechat_at_sender_text(name);
    } else {
      continue;
    }
    // Taken before `sender` is moved into the row.
    Text core = sender_plain_core(sender);
    rows.push_back({it.rect, std::move(sender), std::move(core)});
  }
  return rows;
}

// The line (its screen rect, text and plain nickname) repeats a known row:
// the same nickname at nearly the same top, or an overlapping row near the
// same left edge whose nickname it extends.
bool repeats_known_row(const std::vector<KnownRow>& rows, IRect r, const Text& text, const Text& core) {
  for (const auto& row : rows) {
    const IRect& e = row.rect;
    // Tops of 100 and 110 with the same plain nickname count as one row, wherever the left edges
    // lie.
    if (std::abs(e.y1 - r.y1) <= kSameTopSlack && (row.sender == text || row.core == core)) return true;
    const bool overlaps = e.y1 <= r.y2 && r.y1 <= e.y2;
    // Here the tops may differ by more, but the rows must overlap in height and start within 24 px
    // of each other. The known nickname may be just the beginning of the line's, as when the list
    // holds a cut-off form of it.
    if (overlaps && std::abs(e.x1 - r.x1) <= kSameLeftSlack && (row.sender == text || py::startswith(core, row.core)))
      return true;
  }
  return false;
}

// The name carries a trailing blank while the "sender" extra holds the bare text, so compare names
// only after stripping.
PseudoItem injected_row(const Text& text, IRect rect) {
  PseudoItem row;
  row.name = text + U" ";
  row.class_name = U"Vodizu::ChatItemView";
  row.side = U"left";
  row.rect = rect;
  row.kind = U"sender";
  row.extras.set("role", Text(U"sender_label"));
  row.extras.set("sender", text);
  return row;
}

// Icon noise is dropped before clustering, so that it cannot become part of a line's text.
Boxes nickname_column_boxes(const Boxes& boxes, int img_w) {
  Boxes out;
  for (const auto& b : boxes)
    if (b.cx() < img_w * kNicknameColumnShare && !is_ocr_icon_noise(b.text)) out.push_back(b);
  return out;
}

}  // namespace

bool is_piece_of_sender_row(const PseudoItem& row, IRect rect, TextView text) {
  if (row.kind != U"sender") return false;
  const IRect& r = row.rect;
  // Zero or negative when the two do not overlap in height, which then fails the test below. A
  // text 20 px high must share at least 10 px with the row.
  const int shared_h = std::min(rect.y2, r.y2) - std::max(rect.y1, r.y1);
  if (shared_h * 2 < rect.y2 - rect.y1 || rect.x1 < r.x1 - kSameLeftSlack || rect.x2 > r.x2 + kSameLeftSlack)
    return false;
  // Blanks are removed on both sides because OCR and the row may space the same text differently:
  // "AB @" is a piece of "A B @C". An empty text is no piece, though every name starts with it.
  const Text piece = py::replace(py::strip(text), U" ", U"");
  return !piece.empty() && py::startswith(py::replace(py::strip(row.name), U" ", U""), piece);
}

bool is_piece_of_any_sender_row(const Items& items, IRect rect, TextView text) {
  return std::any_of(items.begin(), items.end(),
                     [&](const PseudoItem& row) { return is_piece_of_sender_row(row, rect, text); });
}

PassResult inject_sender_rows_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                   const cv::Mat& image_bgr) {
  // Comes before the early returns, so the image is checked even when there are no boxes.
  require_bgr_or_empty(image_bgr, "_inject_sender_rows_from_ocr_boxes");
  if (boxes.empty() || img_w <= 0) return PassResult::given_list();
  const Boxes candidates = nickname_column_boxes(boxes, img_w);
  if (candidates.empty()) return PassResult::given_list();
  std::vector<KnownRow> known = known_rows(items);
  Items added;
  for (const auto& line : cluster_ocr_lines_by_y(candidates)) {
    const Text text = join_sender_line_boxes(line);
    if (!line_looks_like_sender(text, line, image_bgr)) continue;
    const Text stripped = py::strip(text);
    // Short replies such as a lone word of assent can look like a nickname, and texts under three
    // characters are too short to tell.
    if (k::VALID_SHORT_REPLY.contains(stripped) || stripped.size() < kMinNicknameLength) continue;
    const FRect box = sender_line_bbox(line);
    const IRect rect = to_abs_rect(box.x1, box.y1, box.x2, box.y2, origin);
    const Text core = sender_plain_core(text);
    if (repeats_known_row(known, rect, text, core)) continue;
    added.push_back(injected_row(text, rect));
    // An accepted line joins the known rows at once, so a later line that repeats it is not
    // injected a second time.
    known.push_back({rect, text, core});
  }
  if (added.empty()) return PassResult::given_list();
  PassResult out;
  // A message that is only a piece of a newly injected row is left out, as the row now stands for
  // it. Items of other kinds stay, and pieces of rows that were in the list before are not looked
  // for here.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind != U"message" || std::none_of(added.begin(), added.end(), [&](const PseudoItem& row) {
          return is_piece_of_sender_row(row, items[i].rect, items[i].name);
        }))
      out.keep(i);
  for (auto& row : added) out.add(std::move(row));
  // The new rows were appended at the end, so sorting puts them over their messages. Kept entries
  // are mere positions, which is why the given items are needed to find their rects.
  out.sort_top_left(items);
  return out;
}

Items inject_sender_rows_from_ocr_boxes(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                        const cv::Mat& image_bgr) {
  return inject_sender_rows_pass(items, boxes, origin, img_w, image_bgr).to_items(items);
}

}  // namespace kx::chatlens
