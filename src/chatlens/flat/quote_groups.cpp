/*
 * Finds the author line among one bubble's rows and rewrites the rows as a single quote sentence,
 * or joins them as they stand when no author line holds up. The parser splits a line at a colon
 * and turns away clocks, common short replies and bare marks. The formatter puts the author
 * through a further test, then sorts the other rows into reply and quoted text by their place
 * around that line. The new row has the union of the boxes, the lowest score and the first row's
 * role.
 */
#include "chatlens/flat/quote_groups.hpp"

#include <algorithm>

#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr TextView kPictureQuoted = U"图片";
constexpr double kQuoteIndentLines = 0.3;  // line heights: a quote panel's indent in its bubble

// The colon stands between two digits: a clock's ("08:00"), no author's.
bool colon_between_digits(const Text& author, const Text& inline_text) {
  return !author.empty() && !inline_text.empty() && py::is_decimal(author.back()) && py::is_decimal(inline_text.front());
}

const py::Regex& author_line() {
  // The author group is lazy, so the split falls at the first colon that has a character before
  // it: "Ann: see 10:30" gives "Ann" and "see 10:30".
  static const py::Regex re(UR"(^(.{1,32}?)[：:]\s*(.*)$)");
  return re;
}
const py::Regex& punctuation_only() {
  static const py::Regex re(UR"([^\w\u4e00-\u9fff·.\-]+)");
  return re;
}
const py::Regex& one_or_two_digits() {
  static const py::Regex re(UR"(\d{1,2})");
  return re;
}
const py::Regex& name_with_remark() {
  static const py::Regex re(UR"(^[@]?[\w.\-·\u4e00-\u9fffA-Za-z]{1,20}(?:[\(（][^)）]{0,20}[\)）])?$)");
  return re;
}
const py::Regex& plain_name() {
  static const py::Regex re(UR"(^[@]?[\w.\-·\u4e00-\u9fffA-Za-z]{1,24}$)");
  return re;
}
const py::Regex& ends_in_colon() {
  static const py::Regex re(UR"([：:]\s*$)");
  return re;
}

bool is_lone_mark(TextView a) {
  return a == U")" || a == U"(" || a == U"）" || a == U"（" || a == U":" || a == U"：";
}

// An author line that reads as one of a quote block.
bool qualifies_as_author_line(const Text& line, const Text& author) {
  // The text after the colon is kept out of the block test: "Ann: hello" is tested as "Ann:",
  // while a line that already ends in a colon is tested whole.
  const Text head = ends_in_colon().search(line) ? line : author + U":";
  return looks_like_quote_block_line(head) || plain_name().fullmatch(author).has_value() ||
         k::FLAT_OCR_PAREN_NICK_RE.match(author).has_value();
}

ContentRow group_row(const ContentRows& group, Text name, double score) {
  Boxes boxes;
  for (const ContentRow& r : group) boxes.push_back(row_box(r));
  // One role stands for the whole group, so rows of different roles must not be mixed in it.
  return ContentRow{flat_ocr_union_boxes(boxes, name, score), name, row_role(group.front())};
}

Text concatenated(const std::vector<Text>& parts) {
  Text out;
  for (const Text& p : parts) out += p;
  return out;
}

}  // namespace

bool flat_ocr_bad_quote_author(TextView author) {
  const Text a = py::strip(author);
  if (a.empty() || is_lone_mark(a)) return true;
  if (k::MEDIA_DURATION_RE.match(a)) return true;
  // The whole string must match here and in the punctuation test: "12" is refused as a name, "12a"
  // passes both.
  if (one_or_two_digits().fullmatch(a)) return true;
  return punctuation_only().fullmatch(a).has_value();
}

std::optional<std::pair<Text, Text>> flat_ocr_parse_quote_author_line(TextView text) {
  const Text t = py::strip(text);
  // "3月10日08:00", "昨天 14:20": a time row, whose clock's colon parts no
  // author from a quoted text.
  if (t.empty() || reads_as_time(t)) return std::nullopt;
  const auto m = author_line().match(t);
  if (!m) return std::nullopt;
  Text author = py::strip(m->group_or(1, U""));
  Text inline_text = py::strip(m->group_or(2, U""));
  // The pattern drops spaces after the colon, so "Ann8: 30" is refused like a clock because the
  // digits 8 and 30 meet at the colon.
  if (author.empty() || flat_ocr_bad_quote_author(author) || colon_between_digits(author, inline_text))
    return std::nullopt;
  if (is_time_text(author) || is_common_short_reply(author)) return std::nullopt;
  if (k::FLAT_OCR_PAREN_NICK_RE.match(author) || name_with_remark().match(author) || plain_name().match(author))
    return std::make_pair(std::move(author), std::move(inline_text));
  return std::nullopt;
}

bool flat_ocr_is_quote_author_line(TextView text) { return flat_ocr_parse_quote_author_line(text).has_value(); }

bool flat_ocr_left_of_quote_block(const ContentRow& row, const ContentRow& author) {
  const OcrBox& a = row_box(author);
  const OcrBox& b = row_box(row);
  return b.x1 < a.x1 - kQuoteIndentLines * (a.y2 - a.y1);
}

OcrBox flat_ocr_union_boxes(const Boxes& boxes, TextView text, double score) {
  if (boxes.empty()) throw std::invalid_argument("the union of boxes needs at least one box");
  const FRect u = cluster_bbox(boxes);
  return OcrBox{Text(text), score, u.x1, u.y1, u.x2, u.y2};
}

ContentRow flat_ocr_format_quote_group(const ContentRows& group) {
  if (group.empty()) throw std::invalid_argument("a quote group needs at least one row");
  std::vector<Text> texts;
  double score = row_box(group.front()).score;
  for (const ContentRow& r : group) {
    // Blank rows keep their entry, because the indices of texts are used on group as well.
    texts.push_back(py::strip(row_text(r)));
    score = std::min(score, row_box(r).score);
  }
  std::optional<std::size_t> at;
  Text author, inline_text;
  // The search stops at the first line that both parses and qualifies; later lines with a colon
  // are plain text of the reply or the quote.
  for (std::size_t i = 0; i < texts.size() && !at; ++i) {
    auto parsed = flat_ocr_parse_quote_author_line(texts[i]);
    if (!parsed || !qualifies_as_author_line(texts[i], parsed->first)) continue;
    at = i;
    author = parsed->first;
    inline_text = parsed->second;
  }
  if (!at) return group_row(group, concatenated(texts), score);
  std::vector<Text> reply_parts, quoted_parts;
  for (std::size_t i = 0; i < *at; ++i)
    if (!texts[i].empty()) reply_parts.push_back(texts[i]);
  if (*at + 1 == texts.size()) {
    if (!inline_text.empty()) reply_parts.push_back(inline_text);
    else if (reply_parts.empty()) return group_row(group, concatenated(texts), score);
    quoted_parts.push_back(Text(kPictureQuoted));
  } else {
    // The reply under the quote block starts in the bubble's own text
    // column, left of the author line; the rows before it are quoted.
    std::size_t reply_below = *at + 1;
    while (reply_below < texts.size() && !flat_ocr_left_of_quote_block(group[reply_below], group[*at])) ++reply_below;
    // A row that runs on past its colon, with no reply above it or below
    // the rows that follow it, is a paragraph's first clause.
    if (!inline_text.empty() && reply_parts.empty() && reply_below == texts.size())
      return group_row(group, concatenated(texts), score);
    // Text after the colon goes in before the rows below it, keeping reading order. Rows "ok",
    // "Ann: see" and "you there", the last one not left of the author line, give the reply "ok"
    // and the quoted text "see you there".
    if (!inline_text.empty()) quoted_parts.push_back(inline_text);
    for (std::size_t i = *at + 1; i < reply_below; ++i)
      if (!texts[i].empty()) quoted_parts.push_back(texts[i]);
    // Once one row has stood left of the quote block, all rows after it are reply, even if one is
    // indented again.
    for (std::size_t i = reply_below; i < texts.size(); ++i)
      if (!texts[i].empty()) reply_parts.push_back(texts[i]);
    if (quoted_parts.empty()) quoted_parts.push_back(Text(kPictureQuoted));
  }
  const Text reply = py::strip(concatenated(reply_parts));
  Text quoted = py::strip(py::join(U" ", quoted_parts));
  // Quoted text that merely repeats the reply is replaced by the picture word, so the sentence
  // does not say the same thing twice.
  if (quoted.empty() || (!reply.empty() && quoted == reply)) quoted = Text(kPictureQuoted);
  const Text name = py::strip(reply + Text(kQuoteCiteJoint) + author + Text(kQuoteOfJoint) + quoted);
  return group_row(group, name, score);
}

}  // namespace kx::chatlens
