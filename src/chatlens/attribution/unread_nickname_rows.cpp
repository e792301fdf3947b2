#include "chatlens/attribution/unread_nickname_rows.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/senders/lost_nickname_rows.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {
namespace {

// An unread row's ink lies within this share of the nickname ink's contrast
// of the measured nickname ink, and stands at least this share of a read
// nickname row's box high.
constexpr double kInkMatchShare = 0.35;
constexpr double kMinRowHeightShare = 0.4;
constexpr float kInkGapTolerances = 3.f;

// Does the unread row show nickname ink, as the read rows measured it: of
// their colour, and of their height?  Without those measures, no.
bool drawn_as_nickname(const cv::Mat& bgr, const OcrBox& row, const PageLook& look) {
  if (!look.nickname_ink || look.nickname_box_h <= 0) return false;
  const IRect r = box_in_image(row, bgr);
  if (r.y2 - r.y1 < kMinRowHeightShare * look.nickname_box_h) return false;
  const auto ink = darkest_ink(bgr, r, look.background, kInkGapTolerances * look.colour_tolerance(), false);
  if (!ink) return false;
  return colour_gap(*ink, *look.nickname_ink) <= kInkMatchShare * colour_gap(*look.nickname_ink, look.background);
}

// A nickname row's rows, top and bottom, in local pixels.
struct RowSpan {
  double y1 = 0.0, y2 = 0.0;
  bool read = false;
};

bool overlaps(const RowSpan& a, double y1, double y2) { return std::min(a.y2, y2) > std::max(a.y1, y1); }

// The nickname rows read (left sender rows, lines noted as nickname rows)
// and those the pixels show unread, top to bottom.
std::vector<RowSpan> nickname_rows(const Items& items, const Boxes& boxes, const Boxes& unread, FPoint origin) {
  std::vector<RowSpan> rows;
  for (const PseudoItem& it : items)
    if (it.kind == U"sender" && it.side == U"left") rows.push_back({it.rect.y1 - origin.y, it.rect.y2 - origin.y, true});
  for (const OcrBox& b : boxes)
    if (nickname_row_noted(b.text)) rows.push_back({b.y1, b.y2, true});
  for (const OcrBox& u : unread) {
    const bool covered = std::any_of(rows.begin(), rows.end(), [&](const RowSpan& r) { return r.read && overlaps(r, u.y1, u.y2); });
    if (!covered) rows.push_back({u.y1, u.y2, false});
  }
  std::sort(rows.begin(), rows.end(), [](const RowSpan& a, const RowSpan& b) { return a.y1 < b.y1; });
  return rows;
}

// The nearest nickname row whose middle lies above `top`.
std::optional<RowSpan> row_above(const std::vector<RowSpan>& rows, double top) {
  std::optional<RowSpan> out;
  for (const RowSpan& r : rows)
    if ((r.y1 + r.y2) / 2 < top) out = r;
  return out;
}

bool takes_sender(const PseudoItem& it) {
  return it.side == U"left" && it.kind != U"sender" && it.kind != U"time" && it.kind != U"system" &&
         !extras_sender(it).empty();
}

}  // namespace

Items clear_senders_under_unread_nickname_rows(const Items& items, const Boxes& boxes, const cv::Mat& bgr,
                                               FPoint origin) {
  Boxes unread;
  for (const OcrBox& row : nickname_rows_left_unread(bgr, boxes))
    if (drawn_as_nickname(bgr, row, page_look())) unread.push_back(row);
  if (unread.empty()) return items;
  const std::vector<RowSpan> rows = nickname_rows(items, boxes, unread, origin);
  Items out = items;
  for (PseudoItem& it : out) {
    if (!takes_sender(it)) continue;
    const std::optional<RowSpan> above = row_above(rows, it.rect.y1 - origin.y);
    if (above && !above->read) it.extras.erase("sender");
  }
  return out;
}

}  // namespace kx::chatlens
