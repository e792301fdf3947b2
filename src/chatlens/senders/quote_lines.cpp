/*
 * Judges one line of text by its characters alone, after stripping it: whether it has the colon
 * shape of a quote's author line, and whether it holds only @-mentions. The two tests share no
 * state beyond constant regexes, so they can be called in any order.
 */
#include "chatlens/senders/quote_lines.hpp"

#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;
using py::Text;

constexpr std::size_t kMaxMentionLength = 14;
constexpr std::size_t kMaxStandaloneLength = 22;
constexpr std::size_t kMinColonLineLength = 10;

bool ends_in_acknowledgement(const Text& t) {
  static const Regex ack(UR"re((好的|收到|嗯嗯|是的|对的|行了|明白|了解)$)re");
  return ack.found_in(t);
}

bool holds_sentence_punctuation(const Text& t) {
  static const Regex punct(UR"re([，,。！？!?；;])re");
  return punct.found_in(t);
}

bool is_short_chinese(const Text& t) {
  static const Regex cjk(UR"re([\u4e00-\u9fff]{1,8})re");
  return cjk.fullmatch(t).has_value();
}

}  // namespace

bool is_quote_author_fragment(py::TextView text) {
  static const Regex remark_colon(UR"re([（(][^)）]{1,16}[)）]\s*[：:])re");
  static const Regex colon_text(UR"re([：:]\s*\S)re");
  const Text t = py::strip(text);
  if (remark_colon.found_in(t)) return true;
  // The bar is on the whole line: "备注：好的" has 5 characters and fails, as it must exceed 10.
  return colon_text.found_in(t) && t.size() > kMinColonLineLength;
}

bool looks_like_standalone_at_message(py::TextView text) {
  static const Regex mention(UR"re(@[^\s@]+)re");
  const Text t = py::strip(text);
  if (!py::startswith(t, U"@") || py::contains(t, U"微信")) return false;
  // A mention runs to the next space or "@", so "@甲收到" would otherwise count as one bare mention.
  if (ends_in_acknowledgement(t)) return false;
  const std::vector<Text> mentions = mention.findall(t);
  // Two mentions settle it, so the length and punctuation limits below apply to a single mention
  // only.
  if (mentions.size() >= 2) return true;
  if (mentions.empty()) return false;
  const Text& m = mentions.front();
  const Text rest = py::strip(py::slice_from(t, static_cast<long>(m.size())));
  if (!rest.empty() && is_short_chinese(rest)) return false;
  if (holds_sentence_punctuation(t)) return false;
  if (m.size() > kMaxMentionLength || t.size() > kMaxStandaloneLength) return false;
  return rest.empty();
}

}  // namespace kx::chatlens
