/*
 * Recognises nickname rows both in items and in raw OCR boxes. For items it weighs kind, side,
 * text form and size, with size limits written for 100 % and scaled by the page look. For boxes it
 * groups them into lines by their tops, joins each line into one text, and judges that text
 * together with its boxes. The search in a media item's top strip runs the same join and judgement
 * over a stricter grouping. Text that the pixel pass noted as a nickname skips the form and size
 * rules.
 */
#include "chatlens/senders/sender_lines.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

const OcrBox& leftmost_box(const Boxes& line) {
  // The line must hold a box, as an empty one would dereference the end iterator. On equal x1 the
  // first box wins.
  return *std::min_element(line.begin(), line.end(), [](const OcrBox& a, const OcrBox& b) { return a.x1 < b.x1; });
}

struct SizeLimit {
  int w, h;
};

bool within(const PseudoItem& it, SizeLimit lim) {
  // An inverted rect counts as size 0 and so fits every limit that is not negative.
  const int w = std::max(0, it.rect.x2 - it.rect.x1);
  const int h = std::max(0, it.rect.y2 - it.rect.y1);
  return w <= lim.w && h <= lim.h;
}

// The size a nickname row of this text form may have, at 100 %.
SizeLimit nickname_row_limit_at_100(SenderText& name) {
  // The forms are tried in this order and the first match sets the limit. Text of none of them
  // gets a narrower but much taller box, 220 by 130.
  if (k::WECHAT_AT_SENDER_RE.matches(name.stripped())) return {280, 40};
  if (name.wechat_name()) return {320, 44};
  if (name.enterprise_name()) return {480, 44};
  return {220, 130};
}

// ... in the pixels of the screenshot at hand.
SizeLimit nickname_row_limit(SenderText& name) {
  const SizeLimit at_100 = nickname_row_limit_at_100(name);
  const PageLook& look = page_look();
  return {int(look.px(at_100.w)), int(look.px(at_100.h))};
}

bool sender_only(const PseudoItem& it, SenderText& name) {
  if (kind_is_any(it, {U"time", U"system", U"image", U"video", U"unknown"})) return false;
  if (it.side != U"left") return false;
  const Text& t = name.stripped();
  // Kind and side are already checked here, but size is not, so a noted nickname passes with any
  // rect.
  if (nickname_row_noted(t)) return true;  // the pixels drew it as one
  if (k::VALID_SHORT_REPLY.contains(t) || !name.label()) return false;
  if (k::FILE_EXT_RE.found_in(t) || is_file_size_token(t)) return false;
  // Text that opens with "@" is decided by its form alone and is not measured.
  if (py::startswith(t, U"@")) return name.wechat_name() || name.enterprise_name();
  return within(it, nickname_row_limit(name));
}

Boxes sorted_by_x1(Boxes line) {
  std::stable_sort(line.begin(), line.end(), [](const OcrBox& a, const OcrBox& b) { return a.x1 < b.x1; });
  return line;
}

Boxes sorted_by_top_left(Boxes boxes) {
  std::stable_sort(boxes.begin(), boxes.end(), [](const OcrBox& a, const OcrBox& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  return boxes;
}

// A short Latin, digit or dot piece that continues a Latin nickname.
bool glues_to_latin(const Text& part, const Text& out) {
  static const Regex short_piece(UR"re([A-Za-z0-9.\-·]{1,4})re");
  // One such character anywhere in the text so far is enough: "Li" and "4" become "Li4", while
  // "店长" and "Li" stay apart as "店长 Li".
  static const Regex latin_char(UR"re([A-Za-z0-9.\-·@])re");
  return short_piece.fullmatch(part).has_value() && latin_char.found_in(out);
}

bool any_box_holds_marker_words(const Boxes& line) {
  return std::any_of(line.begin(), line.end(), [](const OcrBox& b) {
    // Both marks must be in the same box; "@" in one and "微信" in the next do not count.
    return py::contains(b.text, U"@") && py::contains(b.text, U"微信");
  });
}

// Boxes near the top strip of a media item, as the strip search takes them.
Boxes media_strip_candidates(const Boxes& boxes, IRect local, int strip_y2, double img_w) {
  Boxes out;
  for (const auto& b : boxes) {
    // A width of 0 drops the column test. At 1000 px a box centred at 480 or further right is left
    // out.
    if (img_w > 0 && !(b.cx() < img_w * 0.48)) continue;
    if (!(b.y2 >= local.y1 - 6 && b.y1 <= strip_y2 + 4)) continue;
    if (!(b.x2 >= local.x1 - 40 && b.x1 <= local.x2 + 40)) continue;
    const Text t = py::strip(b.text);
    if (t.empty() || is_ocr_icon_noise(t)) continue;
    out.push_back(b);
  }
  return out;
}

// Lines whose boxes lie within 8 px of the line's first top.
BoxLines group_by_first_top(const Boxes& sorted) {
  BoxLines lines;
  for (const auto& b : sorted) {
    // Tops are compared with the line's first box, so a line cannot drift downwards: of the tops
    // 100, 106 and 110 the last starts a new line. Only the latest line is looked at, which is why
    // the boxes must come sorted by top.
    if (!lines.empty() && std::fabs(b.y1 - lines.back().front().y1) <= 8) {
      lines.back().push_back(b);
    } else {
      lines.push_back(Boxes{b});
    }
  }
  return lines;
}

}  // namespace

bool is_sender_only_item(const PseudoItem& it) {
  SenderText name(it.name);
  return sender_only(it, name);
}

bool is_sender_label_item(const PseudoItem& it) { return it.kind == U"sender" || is_sender_only_item(it); }

bool is_sender_label_row(const PseudoItem& it) {
  if (it.kind == U"sender") return true;
  if (it.side != U"left") return false;
  SenderText name(it.name);
  // These forms pass for a left item of any kind and size, before the stricter test at the end.
  if (name.wechat_name() || name.wechat_ocr_line() || name.enterprise_name()) return true;
  if (it.extras.get_text("role") == U"sender_label") return true;
  return sender_only(it, name);
}

BoxLines cluster_ocr_lines_by_y(const Boxes& boxes, double y_tol) {
  BoxLines lines;
  double top_sum = 0.0;
  for (const auto& b : sorted_by_top_left(boxes)) {
    if (!lines.empty()) {
      // The sum covers the latest line only and restarts with each new one. Tops 100 and 106 have
      // the mean 103, so with the default 8 px a top of 110 still joins.
      const double mean = top_sum / static_cast<double>(lines.back().size());
      if (std::fabs(b.y1 - mean) <= y_tol) {
        lines.back().push_back(b);
        top_sum += b.y1;
        continue;
      }
    }
    lines.push_back(Boxes{b});
    top_sum = b.y1;
  }
  // Left-to-right order comes last, because the grouping above needs the boxes in order of their
  // tops.
  for (auto& line : lines) line = sorted_by_x1(std::move(line));
  return lines;
}

FRect sender_line_bbox(const Boxes& line) { return cluster_bbox(line); }

namespace {

// A box that shares this share of its width with a box of the line taken
// before it stands over that box.
constexpr double kTwiceReadShare = 0.5;

// Does `b` stand over a box already taken, most of its width within it,
// and say what that box says or a part of it?  One row read twice (the
// page's box and a crop reading's) is one piece of the line.
bool reads_again(const OcrBox& b, const Boxes& taken) {
  const Text text = py::strip(b.text);
  for (const OcrBox& t : taken) {
    const double shared = std::min(t.x2, b.x2) - std::max(t.x1, b.x1);
    // The share is taken of this box's own width: a box from 0 to 100 over a taken one from 40 to
    // 200 shares 60 px of 100 and passes the bar of 50. The text must match too, so overlapping
    // boxes that say different things both stay.
    if (shared >= kTwiceReadShare * b.w() && py::contains(py::strip(t.text), text)) return true;
  }
  return false;
}

}  // namespace

Text join_sender_line_boxes(const Boxes& line) {
  static const Regex glued_marker(UR"re((?<=[^\s])@\s*微信)re");
  Text out;
  Boxes taken;
  // Boxes are joined from left to right whatever order the caller used, and the repeat check sees
  // only boxes already joined.
  for (const auto& b : sorted_by_x1(line)) {
    const Text part = py::strip(b.text);
    if (part.empty() || reads_again(b, taken)) continue;
    taken.push_back(b);
    if (out.empty()) {
      out = part;
    } else if (py::startswith(part, U"@") || py::endswith(out, U"@") || glues_to_latin(part, out)) {
      out += part;
    } else {
      out += U" " + part;
    }
  }
  // Sets a marker glued to the name apart: "Li@微信" becomes "Li @ 微信".
  out = glued_marker.sub(U" @ 微信", out);
  if (is_enterprise_at_sender_name(out)) return normalize_enterprise_at_sender_text(out);
  return normalize_wechat_at_sender_text(out);
}

bool line_looks_like_sender(TextView text, const Boxes& line, const cv::Mat& bgr) {
  if (text.empty()) return false;
  if (nickname_row_noted(text)) return true;  // the pixels drew it as one
  // Comes before the text forms, so a nickname-shaped line drawn inside a bubble is refused, and
  // after the noted check, which overrides it.
  if (!line.empty() && line_drawn_inside_bubble(bgr, leftmost_box(line), page_look())) return false;
  SenderText s(text);
  if (s.body_mention(bgr, line)) return false;
  if (s.wechat_name() || s.wechat_ocr_line()) return true;
  if (s.enterprise_name(bgr, line)) return true;
  // The last chance is for a line that fails as it stands but has both marks in one box: it is
  // normalized and tested again.
  if (any_box_holds_marker_words(line)) return is_wechat_at_sender_name(normalize_wechat_at_sender_text(text));
  return false;
}

std::pair<Text, double> find_sender_ocr_in_media_top_strip(const Boxes& boxes, const PseudoItem& it,
                                                          FPoint origin, double img_w) {
  if (it.side != U"left" || !kind_is_any(it, {U"image", U"video", U"media"}) || boxes.empty()) return {U"", 0.0};
  const int ox = static_cast<int>(std::trunc(origin.x));
  const int oy = static_cast<int>(std::trunc(origin.y));
  // Item rects include the origin and the boxes do not, so it is taken off before they are
  // compared.
  const IRect local{it.rect.x1 - ox, it.rect.y1 - oy, it.rect.x2 - ox, it.rect.y2 - oy};
  const int h = std::max(1, local.y2 - local.y1);
  // The strip is 22 % of the height, held between 28 and 44 px: a height of 100 gives 28, 160
  // gives 35 and 300 gives 44.
  const int strip_h = std::min(44, std::max(28, static_cast<int>(h * 0.22)));
  const Boxes candidates = media_strip_candidates(boxes, local, local.y1 + strip_h, img_w);
  Text best;
  double best_bottom = 0.0;
  for (const auto& line : group_by_first_top(sorted_by_top_left(candidates))) {
    const Text raw = join_sender_line_boxes(line);
    const Text norm = normalize_loose_wechat_sender_line(raw);
    Text nickname;
    // The loosely normalized form is preferred; the raw text is judged, and returned, only when
    // that form is no nickname.
    if (!norm.empty() && is_wechat_at_sender_name(norm)) {
      nickname = norm;
    } else if (line_looks_like_sender(raw, line)) {
      nickname = raw;
    } else {
      continue;
    }
    const double bottom = sender_line_bbox(line).y2;
    // The lowest line wins, being nearest the content below it, and a tie goes to the later one.
    // Starting from 0.0 leaves out a line that ends above local 0.
    if (bottom >= best_bottom) {
      best = nickname;
      best_bottom = bottom;
    }
  }
  return {best, best_bottom};
}

}  // namespace kx::chatlens
