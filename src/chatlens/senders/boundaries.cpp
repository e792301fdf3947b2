/*
 * Gathers nickname rows from the page's items and from its OCR lines, then folds them into one
 * top-down list of boundaries. Both sources pass through admit, which normalises the name and
 * drops it if refused. The collector then sorts the candidates by position and merges those whose
 * tops lie close together, keeping the better-ranked name. Item rects are already in screen
 * pixels, while OCR boxes are local to the screenshot and need the origin's y added. The rect
 * tests near the end compare a message with a nickname row by vertical position alone.
 */
#include "chatlens/senders/boundaries.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr std::size_t kMaxNicknameRowLength = 56;
constexpr double kMaxNicknameRowHeight = 44;  // px at 100 %
constexpr double kMaxNicknameRowWidth = 480;  // px at 100 %
// An OCR box belongs to the left column when its centre lies left of this share of the width plus
// the slack: in an image 1000 px wide, left of 488.
constexpr double kLeftColumnShare = 0.48;
constexpr double kLeftColumnSlack = 8.0;
constexpr int kBoundaryMergeSpan = 14;
constexpr int kSharedBandOverlap = 6;

struct Candidate {
  int y1, y2;
  Text sender;
};

// Negative when the rects are apart, its size then being the gap: bands 10 to 20 and 30 to 40 give
// -10.
double vertical_overlap(FRect a, FRect b) { return std::min(a.y2, b.y2) - std::max(a.y1, b.y1); }

Text without_trailing_stops(const Text& t) {
  static const Regex stops(UR"re([.,，。]+$)re");
  return stops.sub(U"", t);
}

bool is_short_reply_text(const Text& t) { return k::VALID_SHORT_REPLY.contains(t) || is_common_short_reply(t); }

bool is_file_time_or_notice(const Text& t) {
  return k::FILE_EXT_RE.found_in(t) || is_file_size_token(t) || is_time_text(t) || contains_any(t, k::SYSTEM_HINTS);
}

// Inverted rects count as size 0 and so pass. The limits go through the page look, so they are not
// compared as raw pixels.
bool has_nickname_row_size(IRect r) {
  const int w = std::max(r.x2 - r.x1, 0), h = std::max(r.y2 - r.y1, 0);
  const PageLook& look = page_look();
  return h <= look.px(kMaxNicknameRowHeight) && w <= look.px(kMaxNicknameRowWidth);
}

// A candidate name admitted as a boundary's sender, or "" when refused.
Text admitted_sender(TextView name) {
  // The loose rewrite comes first; the OCR repair is tried when it yields nothing. The short-reply
  // test is repeated here because is_valid_sender_boundary_name accepts a noted nickname row
  // before it looks at short replies.
  Text sender = normalize_loose_wechat_sender_line(name);
  if (sender.empty()) sender = normalize_wechat_at_sender_text(fix_wechat_sender_ocr(name));
  if (!is_valid_sender_boundary_name(sender) || k::VALID_SHORT_REPLY.contains(sender)) return U"";
  return sender;
}

// Refused names leave the list unchanged. Fractions of the edges are cut off, so 103.7 becomes
// 103.
void admit(std::vector<Candidate>& out, TextView name, double top, double bottom) {
  Text sender = admitted_sender(name);
  if (sender.empty()) return;
  out.push_back({static_cast<int>(std::trunc(top)), static_cast<int>(std::trunc(bottom)), std::move(sender)});
}

void add_item_candidates(std::vector<Candidate>& out, const Items& items, const cv::Mat& image, FPoint origin) {
  for (const auto& it : items) {
    // Items already marked as sender rows skip the side, size and pixel tests that other items
    // must pass. Their label text is preferred, with the item's name as the fallback.
    if (it.kind == U"sender" || is_sender_label_row(it)) {
      const Text carried = sender_label_text(it);
      admit(out, carried.empty() ? it.name : carried, it.rect.y1, it.rect.y2);
    } else if (it.side == U"left" && looks_like_left_nickname_row_item(it, image, origin)) {
      admit(out, stripped_name(it), it.rect.y1, it.rect.y2);
    }
  }
}

Boxes left_column_boxes(const Boxes& boxes, double img_w) {
  Boxes out;
  for (const auto& b : boxes)
    if (b.cx() < img_w * kLeftColumnShare + kLeftColumnSlack && !is_ocr_icon_noise(b.text)) out.push_back(b);
  return out;
}

void add_ocr_candidates(std::vector<Candidate>& out, const Boxes& boxes, int oy, double img_w, const cv::Mat& image) {
  for (const auto& row : cluster_ocr_lines_by_y(left_column_boxes(boxes, img_w))) {
    const Text joined = join_sender_line_boxes(row);
    const Text s = normalize_loose_wechat_sender_line(joined);
    const FRect box = sender_line_bbox(row);
    // A row whose loose form is an external-contact name is admitted in that form without looking
    // at pixels. Other rows must pass the line test, which also gets the image, and must not be a
    // short reply.
    if (!s.empty() && is_wechat_at_sender_name(s)) {
      admit(out, s, box.y1 + oy, box.y2 + oy);
    } else if (line_looks_like_sender(joined, row, image) && !k::VALID_SHORT_REPLY.contains(py::strip(joined))) {
      admit(out, joined, box.y1 + oy, box.y2 + oy);
    }
  }
}

// Pairs compare by score first and length second. The comparison is strict, so on a full tie the
// holder keeps its place.
bool outranks(TextView challenger, TextView holder) {
  return sender_boundary_rank(challenger) > sender_boundary_rank(holder);
}

}  // namespace

// The order of the tests matters: a noted row is accepted before the short-reply, size and
// background tests could refuse it, but not before the kind, side and length tests.
bool looks_like_left_nickname_row_item(const PseudoItem& it, const cv::Mat& image_bgr, FPoint origin) {
  if (kind_is_any(it, {U"time", U"system", U"sender", U"image", U"video", U"unknown"})) return false;
  if (it.side != U"left") return false;
  const Text t = without_trailing_stops(stripped_name(it));
  if (t.empty() || t.size() > kMaxNicknameRowLength) return false;
  if (nickname_row_noted(t)) return true;  // the pixels drew it as one
  if (is_short_reply_text(t) || is_file_time_or_notice(t)) return false;
  if (!has_nickname_row_size(it.rect)) return false;
  // Text on a bubble's background is message text, whatever its wording. Without an image this
  // step is skipped and the wording decides.
  if (!image_bgr.empty()) {
    const IRect local = item_local_rect(it, origin);
    if (rect_has_bubble_body_background(image_bgr, to_frect(local))) return false;
  }
  SenderText st(t);
  if (st.wechat_name() || k::EXTERNAL_WECHAT_SENDER_RE.matches(t) || st.wechat_ocr_line()) return true;
  return st.enterprise_name();
}

SenderBoundaries collect_left_sender_boundaries(const Items& items, const Boxes& boxes, FPoint origin,
                                                double img_w, const cv::Mat& image_bgr) {
  const int oy = static_cast<int>(std::trunc(origin.y));
  std::vector<Candidate> candidates;
  add_item_candidates(candidates, items, image_bgr, origin);
  if (!boxes.empty() && img_w > 0) add_ocr_candidates(candidates, boxes, oy, img_w, image_bgr);
  // Item candidates were added before OCR ones, and the stable sort keeps that order when top and
  // bottom are equal. An item's name therefore stays unless the OCR name outranks it.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.y2 < b.y2;
  });
  SenderBoundaries out;
  for (auto& c : candidates) {
    // The top is compared with the top of the merged row, which stays that of its first candidate.
    // Tops 100, 110 and 120 give two boundaries: 110 joins 100, but 120 is 20 away and starts a
    // new one.
    if (!out.empty() && std::abs(c.y1 - std::get<1>(out.back())) <= kBoundaryMergeSpan) {
      auto& [sender, y1, y2] = out.back();
      y1 = std::min(y1, c.y1);
      y2 = std::max(y2, c.y2);
      // The band grows with each merged candidate, but the name changes only for a higher rank.
      if (outranks(c.sender, sender)) sender = std::move(c.sender);
    } else {
      out.emplace_back(std::move(c.sender), c.y1, c.y2);
    }
  }
  return out;
}

std::vector<IRect> collect_sender_row_rects(const Items& items) {
  std::vector<IRect> out;
  for (const auto& it : items)
    if (it.kind == U"sender" || is_sender_label_row(it)) out.push_back(it.rect);
  return out;
}

// Three ways to share the band: edges within the slack, enough overlap, or the message's centre
// inside the widened band. With a row at 100 to 120 and slack 4, a message at 110 to 114 overlaps
// by just 4, yet its centre 112 lies within 96 to 124.
bool rows_share_sender_line(FRect msg, FRect sender, double slack) {
  const double gap = msg.y1 - sender.y2;
  if (-slack <= gap && gap <= slack) return true;
  if (vertical_overlap(msg, sender) >= kSharedBandOverlap) return true;
  const double cy = (msg.y1 + msg.y2) * 0.5;
  return sender.y1 - slack <= cy && cy <= sender.y2 + slack;
}

// With the row's bottom at 120 and the default gap, message tops from 118 to 172 qualify.
bool message_sits_below_sender_row(FRect msg, FRect sender, double max_gap) {
  const double gap = msg.y1 - sender.y2;
  return gap >= -2 && gap <= max_gap && vertical_overlap(msg, sender) < kSharedBandOverlap;
}

bool is_valid_sender_boundary_name(TextView name) {
  SenderText st(name);
  const Text& t = st.stripped();
  if (t.empty()) return false;
  if (nickname_row_noted(t)) return true;
  if (k::SENDER_SINGLE_CHAR_REJECT.contains(t) || k::VALID_SHORT_REPLY.contains(t)) return false;
  return st.wechat_name() || st.wechat_ocr_line() || st.enterprise_name();
}

// The scores add up: a CJK name without "@" gets 20, a Latin one with "@" 40, and both traits
// together 60. An external-contact name gains 100 more, so it outranks any name that is not one.
std::pair<int, int> sender_boundary_rank(TextView name) {
  int score = 0;
  if (is_wechat_at_sender_name(name)) score += 100;
  if (py::contains(name, U"@")) score += 40;
  if (has_cjk(name)) score += 20;
  return {score, static_cast<int>(name.size())};
}

}  // namespace kx::chatlens
