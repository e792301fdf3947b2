#include "chatlens/flat/builder_walk.hpp"

#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/nickname_pixels.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/flat/left_partition.hpp"
#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/file_card_rows.hpp"
#include "chatlens/flat/body_lines.hpp"
#include "chatlens/flat/nickname_voice.hpp"
#include "chatlens/flat/body_lines.hpp"
#include "chatlens/flat/sender_column.hpp"
#include "chatlens/flat/quote_groups.hpp"
#include "chatlens/flat/voice_readings.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kSenderMaxX = 0.55;        // share of the width: a listed sender starts left of it
constexpr double kRightLineMinX = 0.78;     // own line under a sender: left edge
constexpr double kRightLineMinCx = 0.84;    //   and centre
constexpr double kOwnLineMinCx = 0.62;      // own line without a sender: centre
constexpr double kOwnLineMinX = 0.5;        //   and left edge
constexpr double kOwnLineMinRight = 0.85;   // an own line's right edge, under a sender too
constexpr double kOwnEdgeInsetAt100 = 3.0;  // px at 100 % inside an own bubble's right edge, where its fill shows
constexpr double kPictureTextMaxX = 0.75;   // print on a left picture starts left of this
constexpr double kNearLeftCol = 40.0;       // px right of the sender column
constexpr std::size_t kRightLineMinChars = 4;
constexpr double kDigitWidthLines = 0.6;    // a digit's width in line heights
constexpr double kUnreadInkLines = 0.8;     // line heights of unread ink (a voice icon) before the digits
constexpr double kVoiceSecondsInLines = 3.0;  // nickname heights from the nickname's edge to a voice's seconds

const py::Regex& digits_1_8() { static const py::Regex re(U"\\d{1,8}"); return re; }
const py::Regex& bare_seconds() { static const py::Regex re(U"\\s*(\\d{1,2})\\s*"); return re; }
const py::Regex& one_digit_minutes() { static const py::Regex re(U"\\d:\\d{2}"); return re; }

// A voice bubble's icon read into its duration (") 56\"", "*) 28\"", "·54\""): group 1
// is the duration.
const py::Regex& icon_then_duration() {
  static const py::Regex re(UR"re([\)）\(（*＊»》>·•・]+\s*(\d{1,3}\s*["'″”°])\s*)re");
  return re;
}

bool has_role(const FlatSegment& s, TextView role) {
  return std::any_of(s.contents.begin(), s.contents.end(), [&](const ContentRow& r) { return std::get<2>(r) == role; });
}

bool is_notice_text(const Text& t) {
  for (const Text& h : k::SYSTEM_HINTS)
    if (py::contains(t, h)) return true;
  for (const py::Regex& p : k::SYSTEM_MSG_PATTERNS)
    if (p.found_in(t)) return true;
  return false;
}

class Walk {
 public:
  explicit Walk(const WalkOptions& opt) : opt_(opt) {}

  FlatSegments run(const Boxes& ordered) {
    for (const OcrBox& b : ordered) visit(b);
    flush();
    return std::move(segments_);
  }

 private:
  void flush() {
    if (!cur_.sender.empty() || !cur_.contents.empty() || !cur_.image_texts.empty() || cur_.voice_icon)
      segments_.push_back(std::move(cur_));
    cur_ = FlatSegment{};
  }

  void notice(const OcrBox& b, const Text& text, TextView role) {
    flush();
    cur_.notice = true;
    cur_.contents.emplace_back(b, text, Text(role));
    flush();
  }

  void add(const OcrBox& b, const Text& text, TextView role) { cur_.contents.emplace_back(b, text, Text(role)); }

  bool hits_sender(const OcrBox& b, const Text& text) const {
    if (opt_.is_sender_line) {
      if (!(*opt_.is_sender_line)(text)) return false;
      return !(opt_.list_or_suffix && opt_.img_w > 0 && b.x1 > kSenderMaxX * opt_.img_w);
    }
    return nickname_row_noted(text) || flat_ocr_is_left_nickname(text, b.x1, opt_.left_col_x);
  }

  void visit(const OcrBox& b) {
    Text text = py::strip(b.text);
    if (text.empty()) return;
    if (k::FLAT_OCR_VOICE_BUBBLE_ICON_RE.matches(text)) {
      if (!cur_.sender.empty()) {
        cur_.voice_icon = true;
        cur_.voice_icon_box = b;
      }
      return;
    }
    if (k::FLAT_OCR_VOICE_ICON_RE.matches(text)) return;
    if (auto seconds = voice_read_as_bare_seconds(b); seconds && !cur_.sender.empty())
      return add(b, U"语音 " + *seconds + U"\"", U"voice");
    if (auto seconds = voice_seconds_misread(b, text); seconds && !cur_.sender.empty() && in_sender_column(b))
      return add(b, U"语音 " + *seconds + U"\"", U"voice");
    // The icon before the seconds is a received voice bubble's, with a
    // nickname above it or not (the view's top may have cut the nickname).
    if (auto m = icon_then_duration().fullmatch(text)) text = m->group_or(1, text);
    if (cur_.voice_icon && !cur_.sender.empty() && k::FLAT_OCR_VOICE_DURATION_NUM_RE.matches(text)) {
      const OcrBox ib = cur_.voice_icon_box.value_or(b);
      add(flat_ocr_union_boxes({ib, b}, text, std::min(ib.score, b.score)), U"语音 " + text, U"voice");
      cur_.voice_icon = false;
      cur_.voice_icon_box.reset();
      return;
    }
    if ((k::FLAT_OCR_VOICE_DURATION_RE.matches(text) || k::VOICE_DURATION_RE.matches(text)) &&
        !digits_1_8().fullmatch(text)) {
      if (cur_.sender_box && flat_ocr_content_too_far_or_tiny(b, cur_.sender_box, false, text)) return;
      if (cur_.voice_icon || !cur_.sender.empty()) {
        add(b, U"语音 " + text, U"voice");
        cur_.voice_icon = false;
        cur_.voice_icon_box.reset();
        return;
      }
      text = U"语音 " + text;
    }
    if (hits_sender(b, text)) {
      flush();
      auto [sender_name, glued_body] = flat_ocr_split_glued_sender_body(text);
      // A masked mobile number shows the client's four stars however many OCR read.
      cur_.sender = with_four_mask_stars(py::strip(sender_name.empty() ? text : sender_name));
      cur_.sender_box = b;
      if (!glued_body.empty()) add(b, glued_body, U"message");
      return;
    }
    const bool centred = flat_ocr_is_absolute_center(b, opt_.img_w);
    if (k::MEDIA_DURATION_RE.matches(text)) {
      if (centred && !badge_under_bare_sender(text)) return notice(b, text, U"time");
      const bool has_msg = has_role(cur_, U"message") || has_role(cur_, U"message_right");
      if (!cur_.sender.empty() && !has_msg && !has_role(cur_, U"video_duration")) return add(b, text, U"video_duration");
    }
    if (is_time_text(text) || k::MSG_TIME_LINE_RE.matches(normalize_chat_time_ocr(text)) ||
        reads_as_time_row_text(text)) {
      if (centred) {
        Text time_name = normalize_chat_time_ocr(text);
        return notice(b, time_name.empty() ? text : time_name, U"time");
      }
    }
    if (is_notice_text(text) && centred) return notice(b, text, U"system");
    side_rule(b, text);
  }

  // A voice bubble whose icon went unread and whose seconds mark was lost
  // ("7"): one or two digits in a box much wider than the digits, the icon
  // in it.  A reply "7" is a narrow box of its digit alone.
  static std::optional<Text> voice_read_as_bare_seconds(const OcrBox& b) {
    const auto m = bare_seconds().fullmatch(b.text);
    if (!m) return std::nullopt;
    Text seconds = m->group_or(1, U"");
    const double h = b.y2 - b.y1;
    const double digits_w = kDigitWidthLines * h * static_cast<double>(seconds.size());
    if (h <= 0 || b.x2 - b.x1 < digits_w + kUnreadInkLines * h) return std::nullopt;
    return seconds;
  }

  // A voice bubble's seconds read beside a misread icon, or read alone in
  // a bubble far wider than they are.
  std::optional<Text> voice_seconds_misread(const OcrBox& b, const Text& text) const {
    if (auto seconds = flat_ocr_voice_seconds_beside_icon(text)) return seconds;
    if (auto m = bare_seconds().fullmatch(text); m && flat_ocr_digits_in_wide_bubble(opt_.bgr, b))
      return m->group_or(1, U"");
    return std::nullopt;
  }

  // Under the nickname, where the sender's bubbles start: a voice's seconds
  // stand after the bubble's padding and icon, some nickname heights in.
  bool in_sender_column(const OcrBox& b) const {
    if (!cur_.sender_box) return false;
    const double reach = std::max(k::FLAT_OCR_LEFT_BODY_X_OFF_MAX,
                                  kVoiceSecondsInLines * (cur_.sender_box->y2 - cur_.sender_box->y1));
    return b.x1 - cur_.sender_box->x1 <= reach && b.x1 < kSenderMaxX * opt_.img_w;
  }

  // A duration of one-digit minutes ("0:28") right under a nickname line
  // with nothing read yet: the badge on that sender's video, however near
  // the view's middle the video puts it.  Chat times always write the hour
  // with two digits.
  bool badge_under_bare_sender(const Text& text) const {
    return !cur_.sender.empty() && cur_.contents.empty() && cur_.image_texts.empty() && !cur_.voice_icon &&
           one_digit_minutes().fullmatch(text).has_value();
  }

  // A line in the view's right half that runs to the own column's edge:
  // own bubbles are right-aligned there, and the print on a received
  // picture never reaches it.
  bool right_aligned_own_line(const OcrBox& b) const {
    const double w = opt_.img_w;
    return b.x1 >= kOwnLineMinX * w && b.x2 >= kOwnLineMinRight * w;
  }

  // A line drawn on the own bubbles' fill whose bubble reaches the own
  // column's edge on the line's rows: an own bubble's, however wide the
  // bubble and however short the line (a wide own message starts left of
  // the view's middle).  Without a screenshot, a measured own fill or own
  // column edge the pixels tell nothing.
  bool on_own_bubble(const OcrBox& b) const {
    const PageLook& look = page_look();
    if (opt_.bgr.empty() || !look.measured || !look.own_fill || !look.right_column_x) return false;
    const IRect r = box_in_image(b, opt_.bgr);
    if (r.y2 <= r.y1 || ground_around(opt_.bgr, r, look) != Fill::kOwn) return false;
    const int edge_x = *look.right_column_x - std::max(1, int(std::lround(look.px(kOwnEdgeInsetAt100))));
    if (edge_x < r.x1 || edge_x >= opt_.bgr.cols) return false;
    return fill_of(opt_.bgr.at<cv::Vec3b>((r.y1 + r.y2) / 2, edge_x), look) == Fill::kOwn;
  }

  // The file-type icon at the right of a sender's file card ("W", or the
  // file's extension, "ZIP"), which a wide card at a large scale brings near
  // the view's right edge.
  bool icon_of_senders_file_card(const Text& text) const {
    if (cur_.sender.empty() || cur_.contents.empty()) return false;
    const ContentRow& last = cur_.contents.back();
    if (std::get<2>(last) != U"message") return false;
    const auto ext = k::FILE_EXT_RE.search(std::get<1>(last));
    if (!ext) return false;
    return flat_ocr_is_file_icon_token(text) || py::upper(py::strip(text)) == py::upper(ext->group_or(1, U""));
  }

  // A file name in the view's right half: an own file card's, whose text
  // stops short of the own column's edge (the card's icon stands there);
  // a received card's name starts at the sender's bubble column.
  bool own_file_card_name(const OcrBox& b, const Text& text) const {
    return b.x1 >= kOwnLineMinX * opt_.img_w && k::FILE_EXT_RE.found_in(text);
  }

  bool is_right_bubble(const OcrBox& b, const Text& text) const {
    if (icon_of_senders_file_card(text)) return false;
    const double w = opt_.img_w, cx = (b.x1 + b.x2) * 0.5;
    const std::optional<OcrBox>& sb = cur_.sender_box;
    const bool looks_left_under_sender =
        sb && (flat_ocr_is_left_bubble_text(b, sb) ||
               (b.x1 - sb->x1 <= k::FLAT_OCR_LEFT_BODY_X_OFF_MAX && b.x1 < kSenderMaxX * w));
    const bool near_left_col = opt_.left_col_x > 0 && b.x1 <= opt_.left_col_x + kNearLeftCol;
    if (on_own_bubble(b) && !looks_left_under_sender && !near_left_col) return true;
    if (!cur_.sender.empty()) {
      if (own_file_card_name(b, text) && !looks_left_under_sender && !near_left_col) return true;
      const bool tiny_scrap = flat_ocr_is_tiny_body_box(b, sb);
      const bool under_left_image_ocr =
          sb && b.x1 - sb->x1 >= k::FLAT_OCR_IMAGE_OCR_X_OFF && b.x1 < kPictureTextMaxX * w;
      if (right_aligned_own_line(b) && !looks_left_under_sender && !near_left_col) return true;
      return !tiny_scrap && py::strip(text).size() > kRightLineMinChars && !under_left_image_ocr &&
             b.x1 >= kRightLineMinX * w && cx >= kRightLineMinCx * w && !looks_left_under_sender && !near_left_col;
    }
    return cx >= kOwnLineMinCx * w && b.x1 >= kOwnLineMinX * w && !looks_left_under_sender && !near_left_col;
  }

  void side_rule(const OcrBox& b, const Text& text) {
    if (!is_right_bubble(b, text)) return add(b, text, U"message");
    if (!cur_.sender.empty()) {
      flush();
    } else if (!cur_.contents.empty()) {
      const OcrBox& last = std::get<0>(cur_.contents.back());
      if ((last.x1 + last.x2) * 0.5 < kSenderMaxX * opt_.img_w) flush();
    }
    add(b, text, U"message_right");
  }

  const WalkOptions& opt_;
  FlatSegment cur_;
  FlatSegments segments_;
};

}  // namespace

FlatSegments flat_ocr_walk_lines(const Boxes& ordered, const WalkOptions& opt) { return Walk(opt).run(ordered); }

}  // namespace kx::chatlens
