#include "chatlens/quotes/bar_tests.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/quotes/quote_name.hpp"
#include "chatlens/text/quote_text.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

// The group's upper part: 65 % of the union, at least 48 px.
constexpr double kUpperPartRatio = 0.65;
constexpr int kUpperPartMinHeight = 48;

// Looking upwards from a low message item for the quote block above it.
constexpr int kLowItemHeight = 72;
constexpr int kUpwardGrowPerPixel = 4;
constexpr int kMaxUpwardGrow = 140;
constexpr std::size_t kMaxQuoteNameLength = 96;

// Quote zone of the picture test.
constexpr int kZoneBarGap = 4;
constexpr double kZoneTopRatio = 0.12;
constexpr double kZoneBottomRatio = 0.18;
constexpr int kZoneMinBottomMargin = 6;
constexpr int kZoneBelowQuote = 8;
constexpr int kZoneRightMargin = 2;
constexpr int kZoneMinWidth = 16;
constexpr int kZoneMinHeight = 12;
constexpr double kCannyLow = 40.0;
constexpr double kCannyHigh = 120.0;
constexpr double kMinEdgeMean = 4.5;
constexpr double kMinGrayDeviation = 14.0;

// A quote block above a reply line: the rows the bubble rises above the
// line (an author line at least, at most a whole quote bubble of several
// quoted lines), in the look's line pitch, and the columns left of the line
// where the bar may stand, at 100 %.
constexpr double kMinQuoteRisePitches = 1.0;
constexpr double kMaxQuoteRisePitches = 10.0;
constexpr double kBarLeftOfLineAt100 = 10.0;
// Without a measured pitch (a rule called on its own), the rows at 100 %.
constexpr double kMinQuoteRiseAt100 = 20.0;
constexpr double kMaxQuoteRiseAt100 = 200.0;
// Following a bar down: rows of other colour bridged (at 100 %), and the
// glyph heights a reply line under the quote block takes at least.
constexpr double kBarEndMaxGapAt100 = 2.0;
constexpr double kReplyLineMinGlyphs = 0.9;
constexpr double kReplyLineMinRowsAt100 = 12.0;  // without a measured glyph height
// Line heights under an author line that the panel's header spans; a
// thumbnail that fills the panel from just under the author line leaves the
// panel's colour in one line's height only.
constexpr int kAuthorHeaderLines = 2;
constexpr int kAuthorHeaderMinLines = 1;

// OCR lines on an item.
constexpr double kItemBoxSideSlack = 6.0;
// A quote panel's text stands right of its bar by the bar, the gap to the
// text and the panel's margin (px at 100 %).
constexpr double kQuoteIndentAt100 = 16.0;

int look_px(double at_100) { return static_cast<int>(std::lround(page_look().px(at_100))); }

// Rows in the look's line pitch, or at 100 % where no pitch was measured.
int pitch_rows(double pitches, double at_100) {
  const PageLook& look = page_look();
  if (look.line_pitch > 0.0) return static_cast<int>(std::lround(pitches * look.line_pitch));
  return look_px(at_100);
}

int bar_end_max_gap() { return std::max(1, look_px(kBarEndMaxGapAt100)); }

// The rows a reply line under a quote block takes at least.
int reply_line_min_rows() {
  const PageLook& look = page_look();
  if (look.glyph_h > 0.0) return static_cast<int>(std::lround(kReplyLineMinGlyphs * look.glyph_h));
  return look_px(kReplyLineMinRowsAt100);
}

// The bar's own colour, to within the look's tolerance for one drawn colour
// (at least the few levels a lossless screenshot shows).
constexpr float kBarColourMinTolerance = 12.f;
// The quote panel's own colour, this far right of the bar's column (px at
// 100 %), short of the quoted text.
constexpr double kPanelBesideBarAt100 = 4.0;
float bar_colour_tolerance() { return std::max(kBarColourMinTolerance, page_look().colour_tolerance()); }

const py::Regex kRemarkColon{UR"([）)]\s*[：:])"};

bool is_bar_item_kind(TextView kind) {
  return kind == U"message" || kind == U"image" || kind == U"video" || kind == U"media";
}

// The text gate before a grown rect is probed.
bool reads_like_quote_line(TextView name) {
  return looks_like_quote_block_line(name) || is_quote_author_fragment(name) || kRemarkColon.found_in(name);
}

Boxes lines_centred_in(const Boxes& boxes, IRect rect) {
  Boxes out;
  for (const OcrBox& b : boxes)
    if (rect.x1 <= b.cx() && b.cx() <= rect.x2 && rect.y1 <= b.cy() && b.cy() <= rect.y2) out.push_back(b);
  return out;
}

// The last row of column x, from row `from` down to y2 - 1, that `on_bar`
// accepts, bridging up to kBarEndMaxGap rows it refuses; `last` when none.
template <class OnBar>
int bar_column_end(const cv::Mat& bgr, int x, int from, int y2, int last, OnBar&& on_bar) {
  int misses = 0;
  const int max_gap = bar_end_max_gap();
  for (int y = from; y < y2 && misses <= max_gap; ++y) {
    if (on_bar(bgr.at<cv::Vec3b>(y, x))) {
      last = y;
      misses = 0;
    } else {
      ++misses;
    }
  }
  return last;
}

// The last row of the bar below the part the detector saw (it looks at the
// upper part only): its column followed down in the bar's own colour,
// bridging a row or two of other colour; nullopt when the bar's column lies
// outside the rect.
std::optional<int> bar_bottom_in_its_colour(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar) {
  const int x = bar.bar_x_local, top = bar.quote_y2_local;
  const int y2 = std::min(rect.y2, bgr.rows);
  if (x < std::max(rect.x1, 0) || x >= std::min(rect.x2, bgr.cols) || top < std::max(rect.y1, 0) || top >= y2)
    return std::nullopt;
  const cv::Vec3b colour = bgr.at<cv::Vec3b>(top, x);
  const float tolerance = bar_colour_tolerance();
  return bar_column_end(bgr, x, top + 1, y2, top,
                        [&colour, tolerance](const cv::Vec3b& px) { return colour_distance(px, colour) <= tolerance; });
}

// The reply the engine read no line of (a lone glyph such as "1"): under the
// quote block a reply line's height of the bubble with ink in rows on its fill.
bool unread_reply_below_quote_block(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar) {
  const std::optional<int> bottom = bar_bottom_in_its_colour(bgr, rect, bar);
  if (!bottom || rect.y2 - *bottom <= reply_line_min_rows()) return false;
  return ink_rows_sit_on_flat_fill(bgr, {rect.x1, *bottom + 1, rect.x2, rect.y2});
}

// The columns right of a bar where its panel's own colour shows, past the
// bar's width and short of the quoted text (px at 100 %).
constexpr double kPanelBesideBarFromAt100 = 3.0;
constexpr double kPanelBesideBarToAt100 = 7.0;
// The columns left of a bar within which its bubble's fill shows, past the
// panel's margin (px at 100 %).
constexpr double kBubbleLeftOfBarAt100 = 10.0;

// Does column x stand among the avatar tiles' columns (a letter tile's
// strokes draw bar-like lines on a flat colour)?
bool on_avatar_column(int x, const PageLook& look) {
  for (const std::optional<ColumnSpan>& span : {look.left_avatars, look.right_avatars})
    if (span && span->x1 <= x && x < span->x2) return true;
  return false;
}

// Of those pixels, the share within the look's tolerance of their median
// for the panel to be one flat colour.
constexpr double kPanelFlatShare = 0.8;

// The per-channel median of the pixels of `region` and the share of them
// within the look's tolerance of it.
std::pair<BgrF, double> median_and_flat_share(const cv::Mat& region) {
  std::vector<std::uint8_t> ch[3];
  for (int y = 0; y < region.rows; ++y)
    for (int x = 0; x < region.cols; ++x) {
      const cv::Vec3b& p = region.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) ch[c].push_back(p[c]);
    }
  float m[3];
  for (int c = 0; c < 3; ++c) {
    auto mid = ch[c].begin() + static_cast<long>(ch[c].size() / 2);
    std::nth_element(ch[c].begin(), mid, ch[c].end());
    m[c] = *mid;
  }
  const BgrF median{m[0], m[1], m[2]};
  int flat = 0;
  for (int y = 0; y < region.rows; ++y)
    for (int x = 0; x < region.cols; ++x) {
      const cv::Vec3b& p = region.at<cv::Vec3b>(y, x);
      flat += page_look().same_colour(p[0], p[1], p[2], median);
    }
  return {median, static_cast<double>(flat) / (region.rows * region.cols)};
}

}  // namespace

std::optional<QuoteBarInfo> item_has_quote_vertical_bar(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin) {
  if (!scanner.has_image() || !is_bar_item_kind(it.kind)) return std::nullopt;
  const IRect local = item_local_rect(it, origin);
  if (auto bar = scanner.detect(local)) return bar;
  if (it.kind != U"message" || !reads_like_quote_line(py::strip(it.name))) return std::nullopt;
  return scanner.detect(quote_bar_probe_rect(local, 100, scanner.image_height()));
}

std::optional<QuoteBarInfo> item_has_quote_vertical_bar(const PseudoItem& it, const cv::Mat& bgr, FPoint origin) {
  QuoteBarScanner scanner(bgr);
  return item_has_quote_vertical_bar(it, scanner, origin);
}

std::optional<QuoteBarInfo> bar_left_of_item_lines(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin) {
  if (!scanner.has_image()) return std::nullopt;
  IRect local = item_local_rect(it, origin);
  local.x1 = std::max(0, local.x1 - look_px(kQuoteIndentAt100));
  return scanner.detect(local);
}

std::optional<QuoteBarInfo> group_has_quote_vertical_bar(const Items& items, QuoteBarScanner& scanner, FPoint origin) {
  if (!scanner.has_image() || items.empty()) return std::nullopt;
  const IRect local = screen_to_local_rect(union_item_rects(items), origin);
  if (auto bar = scanner.detect(local)) return bar;
  const int upper_h = std::max(static_cast<int>((local.y2 - local.y1) * kUpperPartRatio), kUpperPartMinHeight);
  if (auto bar = scanner.detect({local.x1, local.y1, local.x2, local.y1 + upper_h})) return bar;
  if (!reads_like_quote_line(py::strip(items.front().name))) return std::nullopt;
  return scanner.detect(quote_bar_probe_rect(item_local_rect(items.front(), origin), 100, scanner.image_height()));
}

std::optional<QuoteBarInfo> group_has_quote_vertical_bar(const Items& items, const cv::Mat& bgr, FPoint origin) {
  QuoteBarScanner scanner(bgr);
  return group_has_quote_vertical_bar(items, scanner, origin);
}

bool message_name_has_quote_block(QuoteNameReader& name, QuoteBarScanner& scanner, std::optional<IRect> local_rect) {
  const py::Text t = py::strip(name.name());
  if (t.empty() || is_chat_scroll_badge_text(t)) return false;
  if (scanner.has_image() && local_rect) {
    const IRect r = *local_rect;
    if (scanner.detect(r)) return true;
    const int h = r.y2 - r.y1;
    if (h < kLowItemHeight) {
      const int grow = std::min(kUpwardGrowPerPixel * h, kMaxUpwardGrow);
      if (scanner.detect({r.x1, std::max(r.y1 - grow, 0), r.x2, r.y2})) return true;
    }
  }
  if (py::contains(t, U"引用")) return true;
  if (t.size() > kMaxQuoteNameLength) return false;
  if (name.parts()) return true;
  return is_quote_author_fragment(t) || kRemarkColon.found_in(t);
}

bool message_name_has_quote_block(py::TextView name, const cv::Mat& bgr, std::optional<IRect> local_rect) {
  QuoteBarScanner scanner(bgr);
  QuoteNameReader reader(name);
  return message_name_has_quote_block(reader, scanner, local_rect);
}

std::optional<QuoteBarInfo> bar_beside_author_line(const cv::Mat& bgr, IRect rect, const Boxes& lines) {
  if (bgr.empty() || lines.empty()) return std::nullopt;
  const auto first = std::min_element(lines.begin(), lines.end(),
                                      [](const OcrBox& a, const OcrBox& b) { return a.y1 < b.y1; });
  if (!looks_like_quote_block_line(py::strip(first->text))) return std::nullopt;
  return bar_beside_first_line(bgr, rect, *first);
}

std::optional<QuoteBarInfo> bar_beside_first_line(const cv::Mat& bgr, IRect rect, const OcrBox& first_line) {
  if (bgr.empty()) return std::nullopt;
  for (const int lines_below : {kAuthorHeaderLines, kAuthorHeaderMinLines}) {
    const int header_bottom = static_cast<int>(first_line.y2 + lines_below * (first_line.y2 - first_line.y1));
    if (header_bottom >= rect.y2) return std::nullopt;
    if (std::optional<QuoteBarInfo> bar = detect_quote_vertical_bar(bgr, {rect.x1, rect.y1, rect.x2, header_bottom}))
      return bar;
  }
  return std::nullopt;
}

bool rect_holds_quote_reply(const cv::Mat& bgr, IRect rect, const Boxes& lines) {
  if (bgr.empty()) return false;
  std::optional<QuoteBarInfo> bar = detect_quote_vertical_bar(bgr, rect);
  if (!bar && !lines.empty()) bar = bar_beside_author_line(bgr, rect, lines);
  if (!bar) return false;
  if (std::any_of(lines.begin(), lines.end(), [&bar](const OcrBox& b) { return b.cy() > bar->quote_y2_local; }))
    return true;
  return unread_reply_below_quote_block(bgr, rect, *bar);
}

bool rect_holds_quote_part(const cv::Mat& bgr, IRect rect, const Boxes& lines) {
  if (rect_holds_quote_reply(bgr, rect, lines)) return true;
  if (bgr.empty() || lines.empty()) return false;
  const auto first = std::min_element(lines.begin(), lines.end(),
                                      [](const OcrBox& a, const OcrBox& b) { return a.y1 < b.y1; });
  return bar_beside_first_line(bgr, rect, *first).has_value();
}

int quote_block_bottom(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar) {
  if (bgr.empty()) return bar.quote_y2_local;
  // The bar may stand left of a rect cut to the panel's lines.
  rect.x1 = std::min(rect.x1, bar.bar_x_local);
  const int x1 = std::max(rect.x1, 0), y1 = std::max(rect.y1, 0);
  const int x2 = std::min(rect.x2, bgr.cols), y2 = std::min(rect.y2, bgr.rows);
  const int x = bar.bar_x_local, y = bar.quote_y2_local;
  if (x2 <= x1 || y2 <= y1 || x < x1 || x >= x2 || y < y1 || y >= y2) return y;
  // Followed only from a pixel of the bar itself, which the panel beside
  // it does not share.
  const int beside = x + look_px(kPanelBesideBarAt100);
  if (beside >= x2 || colour_distance(bgr.at<cv::Vec3b>(y, x), bgr.at<cv::Vec3b>(y, beside)) <= bar_colour_tolerance())
    return y;
  return bar_bottom_in_its_colour(bgr, rect, bar).value_or(y);
}

bool quote_block_ends_above_bottom(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar) {
  if (bgr.empty()) return false;
  const int x1 = std::max(rect.x1, 0), y1 = std::max(rect.y1, 0);
  const int x2 = std::min(rect.x2, bgr.cols), y2 = std::min(rect.y2, bgr.rows);
  if (x2 <= x1 || y2 <= y1 || bar.bar_x_local < x1 || bar.bar_x_local >= x2) return false;
  const BgrValues bg = sample_bubble_background(bgr(cv::Range(y1, y2), cv::Range(x1, x2)));
  const int bar_end = bar_column_end(bgr, bar.bar_x_local, std::max(bar.quote_y2_local + 1, y1), y2,
                                     bar.quote_y2_local, [&bg](const cv::Vec3b& px) {
                                       return is_quote_vertical_bar_pixel({double(px[0]), double(px[1]), double(px[2])}, bg);
                                     });
  return y2 - bar_end > reply_line_min_rows();
}

std::optional<QuoteBlockAbove> quote_block_above_line(QuoteBarScanner& scanner, IRect line, const Boxes& boxes) {
  if (!scanner.has_image()) return std::nullopt;
  const std::optional<int> top =
      bubble_top_above(scanner.image(), line, pitch_rows(kMaxQuoteRisePitches, kMaxQuoteRiseAt100));
  if (!top || line.y1 - *top < pitch_rows(kMinQuoteRisePitches, kMinQuoteRiseAt100)) return std::nullopt;
  // A short reply is narrower than the quote panel above it: the bubble's
  // width is read on the row right above the reply.
  const int right = std::max(line.x2, bubble_right_end(scanner.image(), line.y1 - 1, line.x2));
  const IRect bubble{std::max(line.x1 - look_px(kBarLeftOfLineAt100), 0), *top, right, line.y2};
  std::optional<QuoteBarInfo> bar = scanner.detect(bubble);
  if (!bar) bar = bar_beside_author_line(scanner.image(), bubble, lines_centred_in(boxes, bubble));
  if (!bar || bar->quote_y2_local > (line.y1 + line.y2) / 2) return std::nullopt;
  return QuoteBlockAbove{*bar, {std::min(bubble.x1, bar->bar_x_local), bubble.y1, bubble.x2, bubble.y2}};
}

bool quote_zone_has_image_content(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar) {
  if (bgr.empty()) return false;
  require_bgr_image_or_none(bgr, "bgr");
  const int h_img = bgr.rows;
  const int w_img = bgr.cols;
  const int bubble_h = std::max(1, rect.y2 - rect.y1);
  const int zx1 = std::max(0, bar.bar_x_local + kZoneBarGap);
  // A rect above the screenshot's top is clipped at row 0.
  const int zy1 = std::max({rect.y1, static_cast<int>(rect.y1 + bubble_h * kZoneTopRatio), 0});
  int zy2 = std::min(h_img, rect.y2 - std::max(kZoneMinBottomMargin, static_cast<int>(bubble_h * kZoneBottomRatio)));
  zy2 = std::max(zy2, std::min(h_img, bar.quote_y2_local + kZoneBelowQuote));
  const int zx2 = std::min(w_img, rect.x2 - kZoneRightMargin);
  if (zx2 - zx1 < kZoneMinWidth || zy2 - zy1 < kZoneMinHeight) return false;

  cv::Mat gray;
  cv::cvtColor(bgr(cv::Range(zy1, zy2), cv::Range(zx1, zx2)), gray, cv::COLOR_BGR2GRAY);
  cv::Mat edges;
  cv::Canny(gray, edges, kCannyLow, kCannyHigh);
  if (cv::mean(edges)[0] >= kMinEdgeMean) return true;
  cv::Scalar mean;
  cv::Scalar deviation;
  cv::meanStdDev(gray, mean, deviation);
  return deviation[0] >= kMinGrayDeviation;
}

Boxes boxes_in_item_rect(const Boxes& boxes, const PseudoItem& it, FPoint origin, double y_slack) {
  if (boxes.empty()) return {};
  const IRect r = item_local_rect(it, origin);
  Boxes out;
  for (const OcrBox& b : boxes) {
    if (b.x2 >= r.x1 - kItemBoxSideSlack && b.x1 <= r.x2 + kItemBoxSideSlack && b.y2 >= r.y1 - y_slack &&
        b.y1 <= r.y2 + y_slack)
      out.push_back(b);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const OcrBox& a, const OcrBox& b) { return a.y1 < b.y1 || (a.y1 == b.y1 && a.x1 < b.x1); });
  return out;
}

// On a measured page: does a panel of its own flat colour stand right of
// the bar, down to the quote's bottom, a colour that none of the look's
// fills shows?  A received quote's panel is a shade darker than its bubble,
// an own quote's a lighter tint of it; and a long quote's panel spans the
// bubble's width, so no part of the bubble beside it shows the bubble's own
// fill to compare with.
bool panel_of_its_own_beside_bar(const cv::Mat& bgr, IRect local, const QuoteBarInfo& bar) {
  const PageLook& look = page_look();
  if (bgr.empty() || !look.measured || on_avatar_column(bar.bar_x_local, look)) return false;
  const int x1 = bar.bar_x_local + look_px(kPanelBesideBarFromAt100);
  const int x2 = std::max(x1 + 1, bar.bar_x_local + look_px(kPanelBesideBarToAt100));
  const int y1 = std::max(local.y1, 0), y2 = std::min(bar.quote_y2_local + 1, bgr.rows);
  if (x1 < 0 || x2 > bgr.cols || y2 <= y1) return false;
  const auto [median, flat_share] = median_and_flat_share(bgr(cv::Range(y1, y2), cv::Range(x1, x2)));
  if (flat_share < kPanelFlatShare || fill_of(to_pixel(median), look) != Fill::kNone) return false;
  // The panel lies in a bubble: the bubble's own fill shows just left of
  // the bar (a flat tile beside the chat background is no panel).
  const int reach = std::max(1, look_px(kBubbleLeftOfBarAt100));
  for (int x = std::max(0, bar.bar_x_local - reach); x < bar.bar_x_local; ++x) {
    const auto [column, column_flat] = median_and_flat_share(bgr(cv::Range(y1, y2), cv::Range(x, x + 1)));
    const Fill fill = fill_of(to_pixel(column), look);
    if (column_flat >= kPanelFlatShare && (fill == Fill::kReceived || fill == Fill::kOwn)) return true;
  }
  return false;
}

}  // namespace kx::chatlens
