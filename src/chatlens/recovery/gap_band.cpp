/*
 * Searches the band between the last known message and the bottom of the screenshot for messages
 * the item list lacks. It works in stages: nickname lines among the page's boxes are followed by a
 * read of the area under each, then the band may be read as a whole, and at last detected bubbles
 * are checked. The stages share the list of nickname lines, from which a bubble takes its sender,
 * so the bubbles must come last. Band, boxes and crops are local to the image, and items are
 * absolute.
 */
#include "chatlens/recovery/gap_band.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/cropocr/row_coverage.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/recovery/gap_rows.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinImageRows = 80;
constexpr double kMinGap = 22.0;
constexpr int kBandReach = 95;             // the band covers at least this many bottom rows
constexpr double kBandLeftShare = 0.02;
constexpr double kBandRightShare = 0.58;
constexpr double kLeftColumnShare = 0.48;
constexpr double kCandidateSlack = 4.0;    // px a box may begin above the band
constexpr double kTimeBandShare = 0.35;
constexpr double kNicknameAreaGap = 2.0;
constexpr double kNicknameAreaHeight = 52.0;
constexpr double kNicknameScale = 3.0;
constexpr double kBandScale = 2.8;
constexpr double kBubbleScale = 3.0;
constexpr double kNicknameInsetX = 8.0;
constexpr double kNicknameInsetY = 4.0;
constexpr double kBubbleInset = 4.0;
constexpr double kBubbleOverlap = 0.06;

struct Band {
  int top, left, right, img_h;
};

// A nickname line seen in the band (local vertical centre) and its sender.
struct NicknameLine {
  double cy;
  Text sender;
};

// The line must hold at least one box, here and in line_centre, since the first box seeds the
// result.
double line_bottom(const Boxes& line) {
  double bottom = line.front().y2;
  for (const OcrBox& b : line) bottom = std::max(bottom, b.y2);
  return bottom;
}

double line_centre(const Boxes& line) {
  double top = line.front().y1;
  for (const OcrBox& b : line) top = std::min(top, b.y1);
  return (top + line_bottom(line)) * 0.5;
}

// Wraps text that came without a box of its own, so that it can be added like an OCR line; the
// score is a fixed 1.0, not a measured one.
OcrBox read_box(Text text, double x1, double y1, double x2, double y2) {
  OcrBox b;
  b.text = std::move(text);
  b.score = 1.0;
  b.x1 = x1;
  b.y1 = y1;
  b.x2 = x2;
  b.y2 = y2;
  return b;
}

// The sender of the nickname line nearest above the bubble's top, or "".
Text sender_above(const std::vector<NicknameLine>& lines, const IRect& bubble) {
  const NicknameLine* best = nullptr;
  // The list is in order of finding, not of height, so the whole of it is scanned. With lines
  // centred at 700, 760 and 800 and a bubble top of 790, the one at 760 wins; of two equal centres
  // the later entry is taken.
  for (const NicknameLine& line : lines)
    if (line.cy < bubble.y1 && (!best || line.cy >= best->cy)) best = &line;
  return best ? best->sender : Text();
}

class GapPass {
 public:
  GapPass(Items& items, const cv::Mat& image, const Boxes& boxes, IPoint origin, int img_w, OcrEnginePtr engine,
          Band band)
      : items_(items), image_(image), boxes_(boxes), origin_(origin), img_w_(img_w), engine_(std::move(engine)),
        band_(band), rows_(items, image, boxes, origin, img_w) {}

  void nickname_stage() {
    Boxes candidates;
    for (const OcrBox& b : boxes_)
      if (b.y1 >= band_.top - kCandidateSlack && b.cx() < img_w_ * kLeftColumnShare &&
          !point_inside_media_item(items_, b.cx(), b.cy(), origin_))
        candidates.push_back(b);
    // At a width of 1000 this takes centres between 150 and 850, of which the left-column test
    // above leaves those below 480. The boxes stay among the candidates and are clustered below as
    // well.
    for (const OcrBox& b : candidates)
      if (std::abs(b.cx() - img_w_ * 0.5) < img_w_ * kTimeBandShare) rows_.add_time(b);
    for (const Boxes& line : cluster_ocr_lines_by_y(candidates)) read_under_nickname(line);
  }

  // Whether the rows read every mark of the band, each within an item; the
  // band's reading drops what lies on avatar tiles.
  bool rows_cover_band() const {
    return rows_cover_crop(image_, band_rect(), boxes_, items_, origin_, find_avatar_tiles(image_));
  }

  void band_read_stage() {
    // The view's bottom edge may cut the band's last line: no line a reader reads.
    const Boxes read = drop_lines_cut_by_view(off_avatars(ocr_crop_boxes(image_, band_rect(), kBandScale, engine_)), image_);
    // Carried from line to line: messages belong to the last nickname row above them, and those
    // before the first one get an empty sender.
    Text sender;
    for (const Boxes& line : cluster_ocr_lines_by_y(read)) {
      const Text text = join_sender_line_boxes(line);
      // The band's edge may cut a long nickname row short of the form that
      // tells it; the row the page read whole tells it then.
      const Text row_sender = rows_.sender_row_under(line.front());
      if (!row_sender.empty() || line_looks_like_sender(text, line, image_)) {
        sender = row_sender.empty() ? normalize_wechat_at_sender_text(text) : row_sender;
        // Kept for the bubble stage too, which looks up its senders by height.
        nicknames_.push_back({line_centre(line), sender});
        continue;
      }
      for (const OcrBox& b : line) rows_.add_message(b, sender);
    }
  }

  void bubble_stage() {
    // Holding left at or below right keeps the column range valid when the image is narrower than
    // the band; the patch is then empty and the stage ends.
    const int right = std::min(band_.right, image_.cols), left = std::min(band_.left, right);
    const cv::Mat patch = image_(cv::Range(band_.top, band_.img_h), cv::Range(left, right));
    if (patch.empty()) return;
    for (const IRect& r : detect_short_text_bubble_rects(patch)) {
      // The detector saw only the patch, so its rectangles are moved back to image coordinates:
      // with the band's top at 805, a bubble at y 10 lies at 815.
      const IRect bubble{r.x1 + left, r.y1 + band_.top, r.x2 + left, r.y2 + band_.top};
      if (bubble_has_message_item(items_, bubble, origin_, kBubbleOverlap)) continue;
      if (point_inside_media_item(items_, (bubble.x1 + bubble.x2) * 0.5, (bubble.y1 + bubble.y2) * 0.5, origin_))
        continue;
      const Text text = bubble_text(bubble);
      if (text.empty() || !looks_like_message_content(text, image_, bubble)) continue;
      rows_.add_message(read_box(text, bubble.x1 + kBubbleInset, bubble.y1 + kBubbleInset, bubble.x2 - kBubbleInset,
                                 bubble.y2 - kBubbleInset),
                        sender_above(nicknames_, bubble));
    }
  }

 private:
  IRect band_rect() const { return {band_.left, band_.top, band_.right, band_.img_h}; }

  void read_under_nickname(const Boxes& line) {
    const Text text = join_sender_line_boxes(line);
    if (!line_looks_like_sender(text, line, image_)) return;
    const Text sender = normalize_wechat_at_sender_text(text);
    nicknames_.push_back({line_centre(line), sender});
    // The reply is looked for from 2 to 52 px below the nickname: a line ending at 700 gives 702
    // to 752, or 702 to 730 in an image of 730 rows.
    const double ya = line_bottom(line) + kNicknameAreaGap;
    const double yb = std::min(line_bottom(line) + kNicknameAreaHeight, double(band_.img_h));
    // A message that already begins around this area is taken as the reply, and no OCR is spent on
    // it.
    if (gap_has_message_near(items_, origin_, ya, yb)) return;
    const IRect crop = right_of_avatars({band_.left, trunc_px(ya), band_.right, trunc_px(yb)});
    const Boxes lines = off_avatars(ocr_crop_boxes(image_, crop, kNicknameScale, engine_));
    // A line whose glyphs the view's bottom edge cuts is no reply to read.
    const Boxes read = drop_lines_cut_by_view(lines, image_);
    if (!read.empty()) {
      for (const OcrBox& b : read) rows_.add_message(b, sender);
      return;
    }
    // Lines were found but the view cuts them all. The text-only read below has no boxes to tell a
    // cut line by and would bring it back.
    if (!lines.empty()) return;
    const Text reply = py::strip(ocr_crop_text(image_, crop, kNicknameScale, engine_));
    if (reply.empty() || !looks_like_message_content(reply)) return;
    // This read gives no position, so the message gets the crop itself as its box, drawn in by 8
    // px at the sides and 4 px above and below.
    rows_.add_message(read_box(reply, crop.x1 + kNicknameInsetX, ya + kNicknameInsetY, crop.x2 - kNicknameInsetX,
                               yb - kNicknameInsetY),
                      sender);
  }

  // The crop less the avatar tiles at its left: the letter on a tile (one the
  // view's bottom edge cuts among them) is no reply, and a read of the text
  // alone cannot drop it afterwards.
  IRect right_of_avatars(IRect crop) const {
    // A tile counts when it shares rows with the crop and begins no further right of the crop's
    // left edge than its own width. For a crop from 20 to 580, a tile from 30 to 70 moves the edge
    // to 70, while one from 100 to 140 alone leaves it. Each tile is tested against the edge as
    // the earlier ones left it, and the edge never moves left.
    for (const IRect& t : find_avatar_tiles(image_))
      if (t.y1 < crop.y2 && crop.y1 < t.y2 && t.x1 <= crop.x1 + (t.x2 - t.x1) && t.x2 < crop.x2)
        crop.x1 = std::max(crop.x1, t.x2);
    return crop;
  }

  // The lines less the letters read on avatar tiles: no message text.
  Boxes off_avatars(const Boxes& read) const { return drop_lines_on_tiles(read, find_avatar_tiles(image_)); }

  Text bubble_text(const IRect& bubble) const {
    const Text core = bubble_core_text(boxes_, to_frect(bubble));
    if (!core.empty()) return core;
    return py::strip(ocr_crop_text(image_, bubble, kBubbleScale, engine_));
  }

  Items& items_;
  const cv::Mat& image_;
  const Boxes& boxes_;
  IPoint origin_;
  int img_w_;
  OcrEnginePtr engine_;
  Band band_;
  GapRows rows_;
  std::vector<NicknameLine> nicknames_;
};

}  // namespace

// A message with only a placeholder name does not count, so its place is still searched, while
// media counts whatever its name. Without such an item the result is 0 and the whole image is the
// gap.
double last_message_local_bottom(const Items& items, IPoint origin) {
  double bottom = 0.0;
  for (const PseudoItem& it : items) {
    const bool readable_message = it.kind == U"message" && !is_placeholder_name(it.name);
    if (readable_message || is_media_kind(it.kind)) bottom = std::max(bottom, double(it.rect.y2 - origin.y));
  }
  return bottom;
}

bool gap_has_message_near(const Items& items, IPoint origin, double local_y1, double local_y2, double slack) {
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    // Only the top edge is compared: a tall message that begins well above the range and reaches
    // into it is not near.
    const double top = it.rect.y1 - origin.y;
    return it.kind == U"message" && local_y1 - slack <= top && top <= local_y2 + slack;
  });
}

bool append_gap_below_last_message(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine, bool rows_spare_reads) {
  if (image_bgr.empty() || img_w <= 0 || image_bgr.rows < kMinImageRows) return false;
  const int img_h = image_bgr.rows;
  const double last = last_message_local_bottom(items, origin);
  if (img_h - last < kMinGap) return false;
  // The band starts one row above the last message's bottom, or higher where that would leave
  // fewer than 95 rows. In an image of 900 rows, a bottom at 600 gives a top of 599, and one at
  // 850 gives 805, so the band can overlap messages already known.
  const Band band{std::min(std::max(0, trunc_px(last) - 1), std::max(0, img_h - kBandReach)),
                  std::max(0, trunc_px(img_w * kBandLeftShare)), std::min(trunc_px(img_w * kBandRightShare), img_w),
                  img_h};
  GapPass pass(items, image_bgr, boxes, origin, img_w, std::move(ocr_engine), band);
  if (!boxes.empty()) pass.nickname_stage();
  // The whole-band read is skipped only if the caller allows it and the rows cover the band; the
  // coverage test runs after the nickname stage and sees the list as that left it.
  if (!rows_spare_reads || !pass.rows_cover_band()) pass.band_read_stage();
  pass.bubble_stage();
  return true;
}

Items recover_gap_below_last_message(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                     int img_w, OcrEnginePtr ocr_engine) {
  return appended_in_position_order(items, [&](Items& all) {
    return append_gap_below_last_message(all, image_bgr, boxes, origin, img_w, std::move(ocr_engine));
  });
}

}  // namespace kx::chatlens
