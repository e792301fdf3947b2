#include "chatlens/quotes/reply_with_bar.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/quotes/quote_name.hpp"
#include "chatlens/text/quote_text.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kGluedReplyMinLength = 21;
constexpr double kTopGuard = 6.0;
constexpr double kQuoteLineSlack = 10.0;
constexpr std::size_t kThumbnailFragmentMaxLength = 12;
constexpr long kMinQuotedMessageIdeographs = 2;
constexpr std::size_t kMinPersonalNameLength = 2;
// Around a quoted line, the panel it sits on is judged this far past its
// box on every side (px at 100 %).
constexpr double kQuotedLineMarginAt100 = 6.0;

constexpr py::TextView kPicture = U"图片";
// The client names the user "我" when a reply quotes the user's own message.
constexpr py::TextView kSelfAuthor = U"我";

const py::Regex kColon{UR"([：:])"};
const py::Regex kWordThenSentence{UR"(^[\u4e00-\u9fffA-Za-z0-9.\-]{1,18}\s+[\u4e00-\u9fff])"};
const py::Regex kEndsInColon{UR"([：:]\s*$)"};
const py::Regex kLeadingAuthor{UR"(^[^：:]{1,24}[：:]\s*)"};
const py::Regex kQuoteTail{UR"(\s*引用\s+.+$)"};

py::Text without_trailing_colons(py::TextView s) { return py::strip(py::rstrip(s, U"：:")); }

// "王芳", "李强", "我": in a bubble with a quote bar, a short author of
// ideographs is a person's name, not an OCR fragment.
bool is_short_personal_name(const py::Text& author) {
  if (author == kSelfAuthor) return true;
  if (author.size() < kMinPersonalNameLength) return false;
  return std::all_of(author.begin(), author.end(), is_cjk);
}

// Without a screenshot, the text alone: "Bob", "Amy", a capitalised Latin
// name of two or three letters, or one that OCR read as a line of its own
// ending in a colon, is a name however short ("AB", "Q", "1:2" stay
// fragments).
bool is_short_latin_name(const py::Text& author, bool on_colon_line) {
  static const py::Regex short_name{UR"(^[A-Z][a-z]{1,2}$)"};
  static const py::Regex name(UR"re([A-Z][a-z]+(?: [A-Z][a-z]+)*)re");
  return short_name.found_in(author) || (on_colon_line && name.fullmatch(author).has_value());
}

bool is_nickname_line(const py::Text& t) {
  return looks_like_sender_label(t) || is_wechat_at_sender_name(t) || is_enterprise_at_sender_name(t);
}

// One call's working state; the Name's facts and the quote-zone picture
// test are each worked out at most once.
class BarReplyWriter {
 public:
  BarReplyWriter(const PseudoItem& it, QuoteNameReader& name, const cv::Mat& bgr, FPoint origin, const Boxes& boxes,
                 const QuoteBarInfo& bar)
      : it_(it), reader_(name), name_(name.name()), bgr_(bgr), origin_(origin), boxes_(boxes), bar_(bar),
        local_(item_local_rect(it, origin)) {}

  py::Text write() {
    if (auto glued = author_glued_to_reply()) return *glued;
    partition_lines();
    if (reply_lines_.empty()) {
      if (parts()) return plain_quote_reply_name(*parts());
      reply_beyond_quote_lines();
    }
    if (reply_lines_.empty()) reply_lines_ = py::split(name_);
    if (quote_lines_.empty() && parts()) return plain_quote_reply_name(*parts());
    pick_author();
    if (author_.empty() && !parts()) first_panel_line_as_author();
    py::Text reply = py::strip(py::join(U" ", reply_lines_));
    if (reply.empty() && parts()) reply = std::get<0>(*parts());
    const py::Text quoted = quoted_text(reply);
    if (author_.empty()) fall_back_author();
    reply = without_repeated_quote(reply, quoted);
    if (reply.empty()) reply = reply_from_name();
    return result(reply, quoted);
  }

 private:
  const std::optional<QuoteParts>& parts() { return reader_.parts(); }

  bool zone_has_picture() {
    if (!zone_) zone_ = quote_zone_has_image_content(bgr_, local_, bar_);
    return *zone_;
  }

  // "作者：一句很长的回复" read as one line: the author before the first colon.
  // An author that OCR read as a line of its own was not glued to anything:
  // the lines then tell the quoted text from the reply.
  std::optional<py::Text> author_glued_to_reply() {
    const py::Text raw = py::strip(name_);
    const std::optional<py::Match> colon = kColon.search(raw);
    if (!colon) return std::nullopt;
    const py::Text head = py::slice_to(raw, colon->start());
    const py::Text tail = py::strip(py::slice_from(raw, colon->end()));
    if (tail.size() < kGluedReplyMinLength || !looks_like_quote_block_line(head + U"：") || kWordThenSentence.matches(tail))
      return std::nullopt;
    if (author_has_own_line(py::strip(head))) return std::nullopt;
    return trimmed_quote_reply_name(tail, py::strip(head), zone_has_picture() ? kPicture : U"");
  }

  bool author_has_own_line(const py::Text& author) const {
    for (const OcrBox& line : boxes_in_item_rect(boxes_, it_, origin_))
      if (without_trailing_colons(py::strip(line.text)) == author) return true;
    return false;
  }

  // The quote panel's lines are those beside its bar, which is followed
  // down below the part the detector saw: a quote of several lines.
  void partition_lines() {
    const double guard = local_.y1 + kTopGuard;
    const double quote_bottom = quote_block_bottom(bgr_, local_, bar_) + kQuoteLineSlack;
    for (const OcrBox& line : boxes_in_item_rect(boxes_, it_, origin_)) {
      py::Text t = py::strip(line.text);
      if (t.empty() || line.y2 < guard || is_nickname_line(t)) continue;
      if (line.cy() <= quote_bottom) {
        quote_lines_.push_back(std::move(t));
        quote_boxes_.push_back(line);
      } else {
        reply_lines_.push_back(std::move(t));
      }
    }
  }

  // An item whose rect holds the quote panel only (its reply line read into
  // its Name, but out of its rect): the reply is what the Name holds past
  // the panel's lines.
  void reply_beyond_quote_lines() {
    if (quote_lines_.empty()) return;
    const py::Text whole = remove_ws(name_);
    const py::Text panel = remove_ws(py::join(U"", quote_lines_));
    if (whole.size() <= panel.size() || !py::startswith(whole, panel)) return;
    const py::Text rest = py::strip(reader_.without_sender_tokens());
    const py::Text reply = py::slice_from(whole, static_cast<long>(panel.size()));
    reply_lines_.push_back(py::endswith(remove_ws(rest), reply) ? tail_reading(rest, reply.size()) : reply);
  }

  // The last `n` non-blank characters of `s` with the blanks between them.
  static py::Text tail_reading(const py::Text& s, std::size_t n) {
    std::size_t seen = 0;
    std::size_t i = s.size();
    while (i > 0 && seen < n) {
      --i;
      if (!py::is_space(s[i])) ++seen;
    }
    return py::strip(py::slice_from(s, static_cast<long>(i)));
  }

  void pick_author() {
    for (std::size_t i = 0; i < quote_lines_.size(); ++i) {
      const py::Text& t = quote_lines_[i];
      if (author_.empty() && (is_quote_inline_author(t) || is_quote_author_fragment(t) || kEndsInColon.found_in(t))) {
        author_ = without_trailing_colons(t);
        author_on_colon_line_ = kEndsInColon.found_in(t);
        if (i == 0 && author_on_colon_line_ && i < quote_boxes_.size()) author_box_ = quote_boxes_[i];
        continue;
      }
      quote_body_.push_back(t);
      if (i < quote_boxes_.size()) quote_body_boxes_.push_back(quote_boxes_[i]);
    }
  }

  // A panel opens with its author line: where none reads as one (the engine
  // dropped its colon, "司马光明（市场部）") and the Name has no quote form to
  // tell the author, the first line of a panel that the pixels show is the
  // author, not quoted text.
  void first_panel_line_as_author() {
    if (quote_body_.empty() || quote_body_.size() != quote_lines_.size()) return;
    if (!panel_of_its_own_beside_bar(bgr_, local_, bar_)) return;
    author_ = without_trailing_colons(quote_body_.front());
    quote_body_.erase(quote_body_.begin());
    if (!quote_body_boxes_.empty()) {
      author_box_ = quote_body_boxes_.front();
      quote_body_boxes_.erase(quote_body_boxes_.begin());
    }
  }

  // The box around an OCR line, the panel beside it included.
  static IRect around_line(const OcrBox& b) {
    const int margin = static_cast<int>(std::lround(page_look().px(kQuotedLineMarginAt100)));
    return {static_cast<int>(b.x1) - margin, static_cast<int>(b.y1) - margin, static_cast<int>(b.x2) + margin,
            static_cast<int>(b.y2) + margin};
  }

  // The panel's pixels name the author: its first line, ending in a colon,
  // is text ink in rows on the panel's fill right of the bar.
  bool author_line_on_panel() const {
    return author_box_ && author_box_->x1 >= bar_.bar_x_local && ink_rows_sit_on_flat_fill(bgr_, around_line(*author_box_));
  }

  // The quoted lines are text ink in rows on the panel's flat fill, as no
  // fragment read off a thumbnail's texture is: however short, they are the
  // quote.
  bool quoted_lines_on_panel_fill() const {
    if (quote_body_boxes_.empty()) return false;
    return std::all_of(quote_body_boxes_.begin(), quote_body_boxes_.end(),
                       [&](const OcrBox& b) { return ink_rows_sit_on_flat_fill(bgr_, around_line(b)); });
  }

  // "IMG_2048" read off a quoted picture is a fragment of it; "颜色比上一批深一点"
  // is the quoted message, whatever the zone's pixels say (text lines have
  // edges too).
  static bool reads_as_thumbnail_fragment(const py::Text& quoted) {
    if (quoted.size() > kThumbnailFragmentMaxLength) return false;
    return std::count_if(quoted.begin(), quoted.end(), is_cjk) < kMinQuotedMessageIdeographs;
  }

  py::Text quoted_text(const py::Text& reply) {
    py::Text quoted = py::strip(py::join(U" ", quote_body_));
    if (zone_has_picture()) {
      // A short OCR fragment read off a thumbnail is the picture itself.
      if (quoted.empty() ||
          (!reply.empty() && reads_as_thumbnail_fragment(quoted) && !quoted_lines_on_panel_fill()))
        quoted = kPicture;
    } else if (quoted.empty() && py::contains(name_, kPicture)) {
      quoted = kPicture;
    }
    return quoted;
  }

  void fall_back_author() {
    if (parts()) {
      author_ = std::get<1>(*parts());
    } else if (!quote_lines_.empty()) {
      author_ = without_trailing_colons(quote_lines_.front());
    }
  }

  // The reply repeats the quoted text at its start or end (the quote block
  // read twice): that one copy goes, with an author prefix before it.  The
  // picture placeholder is never removed, and neither is a quoted text that
  // only occurs inside the reply, nor a reply that is the quoted text word
  // for word (read below the quote block, it answers with the same words).
  static py::Text without_repeated_quote(py::Text reply, const py::Text& quoted) {
    if (reply.empty() || quoted.empty() || quoted == kPicture || reply == quoted) return reply;
    if (py::startswith(reply, quoted)) {
      reply = py::slice_from(reply, static_cast<long>(quoted.size()));
    } else if (py::endswith(reply, quoted)) {
      reply = py::slice_to(reply, static_cast<long>(reply.size() - quoted.size()));
    } else {
      return reply;
    }
    return py::strip(kLeadingAuthor.sub(U"", py::strip(reply), 1));
  }

  py::Text reply_from_name() { return py::strip(kQuoteTail.sub(U"", reader_.without_sender_tokens(), 1)); }

  // Where there is a screenshot its panel decides; without one, the text.
  bool names_author() const {
    if (!bgr_.empty()) return author_line_on_panel();
    return is_short_latin_name(author_, author_on_colon_line_);
  }

  py::Text result(const py::Text& reply, const py::Text& quoted) {
    if (author_.empty() || (reply.empty() && quoted.empty())) return reader_.formatted();
    if (!is_invalid_quote_author(author_) || is_short_personal_name(author_) || names_author())
      return trimmed_quote_reply_name(reply, author_, quoted);
    // No quote form with an author that cannot be a name: the reply alone,
    // or the Name when nothing of the reply is left.
    const py::Text kept = strip_spurious_quote_suffix(reply.empty() ? py::Text(name_) : reply);
    if (kept.empty()) return reader_.formatted();
    return kept + U" ";
  }

  const PseudoItem& it_;
  QuoteNameReader& reader_;
  py::TextView name_;
  const cv::Mat& bgr_;
  FPoint origin_;
  const Boxes& boxes_;
  const QuoteBarInfo& bar_;
  IRect local_;
  std::vector<py::Text> quote_lines_;
  std::vector<py::Text> reply_lines_;
  std::vector<py::Text> quote_body_;
  Boxes quote_boxes_;       // the OCR lines of quote_lines_
  Boxes quote_body_boxes_;  // those of quote_body_
  py::Text author_;
  bool author_on_colon_line_ = false;  // the author was read as a line "名字:" of its own
  std::optional<OcrBox> author_box_;   // that line, when it is the panel's first
  std::optional<bool> zone_;
};

}  // namespace

py::Text format_quote_reply_with_bar(const PseudoItem& it, QuoteNameReader& name, const cv::Mat& bgr, FPoint origin,
                                     const Boxes& boxes, const QuoteBarInfo& bar) {
  return BarReplyWriter(it, name, bgr, origin, boxes, bar).write();
}

py::Text format_quote_reply_with_bar(const PseudoItem& it, py::TextView name, const cv::Mat& bgr, FPoint origin,
                                     const Boxes& boxes, const QuoteBarInfo& bar) {
  QuoteNameReader reader(name);
  return format_quote_reply_with_bar(it, reader, bgr, origin, boxes, bar);
}

}  // namespace kx::chatlens
