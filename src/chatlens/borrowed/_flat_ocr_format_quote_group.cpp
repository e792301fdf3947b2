/*
 * Collapses one bubble's rows into a single row. The first row that parses as a quote author and
 * passes a second name check splits the group: rows before it are the reply, rows after it the
 * quoted text. Without such a row the texts are simply concatenated. The result carries the union
 * of the boxes, the lowest score and the first row's role.
 */
#include "chatlens/borrowed/_flat_ocr_format_quote_group.hpp"

#include <algorithm>
#include <optional>

#include "chatlens/borrowed/_flat_ocr_parse_quote_author_line.hpp"
#include "chatlens/borrowed/_flat_ocr_union_boxes.hpp"
#include "chatlens/quotes/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex& ends_in_colon() { static const py::Regex re(U"[：:]\\s*$"); return re; }
const py::Regex& long_name() { static const py::Regex re(U"^[@]?[\\w.\\-·\u4e00-\u9fffA-Za-z]{1,24}$"); return re; }

py::Text concat(const std::vector<py::Text>& parts) {
  py::Text out;
  for (const py::Text& p : parts) out += p;
  return out;
}

std::vector<py::Text> non_empty(std::vector<py::Text>::const_iterator a, std::vector<py::Text>::const_iterator b) {
  std::vector<py::Text> out;
  for (; a != b; ++a)
    if (!a->empty()) out.push_back(*a);
  return out;
}

}  // namespace

ContentRow flat_ocr_format_quote_group(const ContentRows& group) {
  const py::Text kind = std::get<2>(group.front());
  Boxes boxes;
  std::vector<py::Text> texts;
  double score = std::get<0>(group.front()).score;
  for (const ContentRow& r : group) {
    boxes.push_back(std::get<0>(r));
    texts.push_back(py::strip(std::get<1>(r)));
    score = std::min(score, std::get<0>(r).score);
  }
  auto row_of = [&](const py::Text& name) { return ContentRow{flat_ocr_union_boxes(boxes, name, score), name, kind}; };

  std::optional<std::size_t> at;
  py::Text author, inline_text;
  for (std::size_t i = 0; i < texts.size() && !at; ++i) {
    auto parsed = flat_ocr_parse_quote_author_line(texts[i]);
    if (!parsed) continue;
    // A line ending in a colon is tested whole; otherwise only the author plus a colon is, so
    // "Amy: hi" is tested as "Amy:".
    const py::Text head = ends_in_colon().found_in(texts[i]) ? texts[i] : parsed->first + U":";
    if (looks_like_quote_block_line(head) || long_name().fullmatch(parsed->first) ||
        k::FLAT_OCR_PAREN_NICK_RE.matches(parsed->first)) {
      at = i;
      author = parsed->first;
      inline_text = parsed->second;
    }
  }
  if (!at) return row_of(concat(texts));
  std::vector<py::Text> reply_parts = non_empty(texts.begin(), texts.begin() + static_cast<long>(*at));
  std::vector<py::Text> quoted_parts;
  // With nothing after the author line, its inline text counts as the reply and a picture
  // placeholder stands for the quote: "Amy: hi" alone gives "hi 引用 Amy 的消息 : 图片".
  if (*at + 1 == texts.size()) {
    if (!inline_text.empty()) {
      reply_parts.push_back(inline_text);
      quoted_parts = {U"图片"};
    } else if (!reply_parts.empty()) {
      quoted_parts = {U"图片"};
    } else {
      // A lone author line has neither reply nor quote, so it stays plain text.
      return row_of(concat(texts));
    }
  } else {
    if (!inline_text.empty()) quoted_parts.push_back(inline_text);
    for (const py::Text& t : non_empty(texts.begin() + static_cast<long>(*at) + 1, texts.end())) quoted_parts.push_back(t);
    if (quoted_parts.empty()) quoted_parts = {U"图片"};
  }
  const py::Text reply = py::strip(concat(reply_parts));
  py::Text quoted = py::strip(py::join(U" ", quoted_parts));
  if (quoted.empty()) quoted = U"图片";
  if (!reply.empty() && quoted == reply) quoted = U"图片";
  // Rows "ok", "Amy:", "hello" give "ok 引用 Amy 的消息 : hello"; the outer strip removes the leading
  // space when the reply is empty.
  return row_of(py::strip(reply + U" 引用 " + author + U" 的消息 : " + quoted));
}

}  // namespace kx::chatlens
