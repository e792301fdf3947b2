// Author lines and quote-block lines.
#include <vector>

#include "chatlens/text/quote_text.hpp"
#include "chatlens/text/text_tests.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

// Minimums are compared with >= and maximums with >, so the limits themselves are allowed: an
// inline author of 28 characters passes, one of 29 does not.
constexpr std::size_t kAuthorFragmentMinLength = 11;
constexpr std::size_t kInlineAuthorMaxLength = 28;
constexpr std::size_t kMentionMaxLength = 14;
constexpr std::size_t kMentionMessageMaxLength = 22;
constexpr std::size_t kStandaloneMinLength = 10;
constexpr std::size_t kStandaloneSentenceMinLength = 29;

const py::Regex kRemarkBeforeColon{UR"([（(][^)）]{1,16}[)）]\s*[：:])"};
const py::Regex kColonThenText{UR"([：:]\s*\S)"};
const py::Regex kInlineAuthor{UR"(^@?[A-Za-z\u4e00-\u9fff][\w.\-·]{0,22}\s*:\s*$)"};
const py::Regex kEndsInColon{UR"([：:]\s*$)"};
const py::Regex kEndsInAcknowledgement{UR"((好的|收到|嗯嗯|是的|对的|行了|明白|了解)$)"};
const py::Regex kMention{UR"(@[^\s@]+)"};
const py::Regex kShortChineseMessage{UR"([\u4e00-\u9fff]{1,8})"};
const py::Regex kSentencePunctuation{UR"([，,。！？!?；;])"};
const py::Regex kLink{UR"(^https?://)", py::RE_IGNORECASE};

}  // namespace

bool is_quote_author_fragment(py::TextView text) {
  const py::Text t = py::strip(text);
  if (kRemarkBeforeColon.found_in(t)) return true;
  // The length bound keeps short colon texts out: "12:30" has text after its colon but only 5
  // characters, while "王芳: 这批货今天能发吗" has 12 and passes.
  return kColonThenText.found_in(t) && t.size() >= kAuthorFragmentMinLength;
}

bool is_quote_inline_author(py::TextView text, py::TextView item_name) {
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  if (kInlineAuthor.matches(t)) return true;
  // Fallback for names the pattern rejects, such as "Li Na:" with its inner blank; the caller's
  // item name must then contain the name. An empty `item_name`, the default, makes this path
  // false.
  if (!py::endswith(t, U":") || t.size() > kInlineAuthorMaxLength) return false;
  const py::Text name = py::strip(py::lstrip(py::rstrip(t, U":"), U"@"));
  return !name.empty() && !item_name.empty() && py::contains(py::lower(item_name), py::lower(name));
}

bool looks_like_quote_block_line(py::TextView text) {
  const py::Text t = py::strip(text);
  // Mention-only messages leave first, or the "@" test below would claim "@甲 @乙" for a quote.
  if (t.empty() || looks_like_standalone_at_message(t)) return false;
  if (is_quote_author_fragment(t) || is_quote_inline_author(t)) return true;
  if (py::startswith(t, U"@") && !py::contains(t, U"微信")) return true;
  return kEndsInColon.found_in(t);
}

// Tests the first word alone, so "王芳: 这批货" is judged by "王芳:", and a blank before the colon ("王芳
// :") makes the answer false.
bool opens_with_quote_author_line(py::TextView name) {
  static const py::Regex first_word(UR"re(^\s*(\S+))re");
  const auto m = first_word.search(name);
  if (!m) return false;
  const py::Text word = m->group_or(1, U"");
  return !py::startswith(word, U"@") && looks_like_quote_block_line(word);
}

bool holds_authored_quote(py::TextView name) {
  static const py::Regex quote_reply_form(UR"re(\S\s*引用\s+\S.*?\s+的消息\s*:\s*\S)re");
  if (quote_reply_form.found_in(name)) return true;
  return opens_with_quote_author_line(name) && py::split(name).size() > 1;
}

bool looks_like_standalone_at_message(py::TextView text) {
  const py::Text t = py::strip(text);
  if (!py::startswith(t, U"@") || py::contains(t, U"微信")) return false;
  if (kEndsInAcknowledgement.found_in(t)) return false;
  const std::vector<py::Match> mentions = kMention.finditer(t);
  // Two mentions settle it whatever text stands around them; with a single mention, the checks
  // below let through only a bare one of at most 14 characters.
  if (mentions.size() >= 2) return true;
  if (mentions.empty()) return false;
  const py::Text mention = mentions.front().group_or(0, U"");
  const py::Text rest = py::strip(py::slice_from(t, static_cast<long>(mention.size())));
  if (!rest.empty() && kShortChineseMessage.fullmatch(rest)) return false;
  if (kSentencePunctuation.found_in(t)) return false;
  if (mention.size() > kMentionMaxLength || t.size() > kMentionMessageMaxLength) return false;
  return rest.empty();
}

bool looks_like_standalone_bubble_text(py::TextView name) {
  const py::Text t = py::strip(name);
  if (t.size() < kStandaloneMinLength) return false;
  // Links go before the quote test, which would take the "://" for a colon with text after it.
  if (kLink.matches(t)) return true;
  if (is_file_message_name(t)) return true;
  if (t.size() < kStandaloneSentenceMinLength) return false;
  return !looks_like_quote_block_line(t);
}

}  // namespace kx::chatlens
