/*
 * Judges whether a text is an external-contact name, an enterprise name, a message ending in a
 * mention, or something that cannot be a nickname row. SenderText strips the text once, builds its
 * normal forms on first need and remembers its text-alone answers. The questions build on one
 * another: label asks for the mention, external and enterprise tests, and the OCR-line test asks
 * for rejection and loose tokens. Pixels, when given, can settle a mention before the wording
 * does, and those answers are not remembered. The free functions wrap a SenderText made for a
 * single question.
 */
#include "chatlens/senders/classify.hpp"

#include <array>
#include <utility>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr std::size_t kMaxMarkerNameLength = 32;
constexpr std::size_t kMaxOcrLineLength = 32;
constexpr std::size_t kMaxMisreadPrefixLength = 26;
constexpr std::size_t kMaxLooseTokenLength = 28;
constexpr std::size_t kMaxLooseRewriteLength = 20;
constexpr std::size_t kMaxEnterpriseLength = 56;
constexpr std::size_t kMinCompanyLength = 4;
constexpr std::size_t kMaxEnterpriseNickLength = 12;  // before a remark in parentheses
constexpr std::size_t kMaxLabelLength = 24;
constexpr std::size_t kMinMentionPrefix = 4;
constexpr std::size_t kLongMentionPrefix = 6;

// Words of group notices that no enterprise nickname row holds.
constexpr std::array<TextView, 7> kEnterpriseNoticeWords = {U"邀请", U"加入", U"群聊", U"撤回",
                                                           U"移出", U"聊天记录", U"外部群"};

bool holds_marker(TextView t) { return k::WECHAT_AT_MARKER_RE.found_in(t); }

bool ends_in_marker(TextView t) {
  static const Regex tail(UR"re(@\s*微信\s*$)re");
  return tail.found_in(t);
}

bool holds_fullwidth_punctuation(TextView t) {
  static const Regex punct(UR"re([，。！？；：、])re");
  return punct.found_in(t);
}

bool has_question_mark(TextView t) { return py::contains(t, U"？") || py::contains(t, U"?"); }

// The mention that ends a message: its prefix decides whether it is body text.
bool mention_prefix_reads_as_body(const Text& s) {
  // The name must run from the "@" to the end of the text and cannot itself hold an "@", so with
  // several mentions the last one is matched.
  static const Regex trailing_mention(UR"re(@([\u4e00-\u9fff\w\-·]+)$)re");
  static const Regex particle(UR"re([的了吗呢吧啊我在你有这那如果方便来试下])re");
  const auto m = trailing_mention.search(s);
  if (!m) return false;
  const Text prefix = py::strip(py::slice_to(s, m->start()));
  // A prefix under 4 characters is too short to be called a message, one of 4 or 5 needs a
  // particle, and 6 or more suffice alone. "你来试下@小马" has a prefix of 4 that holds particles, so it
  // reads as body text.
  if (prefix.size() < kMinMentionPrefix) return false;
  return particle.found_in(prefix) || prefix.size() >= kLongMentionPrefix;
}

// The line's colours, when both pixels and a line are given: true or false
// when they decide, nothing when the text must.
std::optional<bool> body_mention_by_colour(const Text& s, const cv::Mat& bgr, const Boxes& line) {
  // The enterprise colour is asked first and wins over grey body text. Colours that fit neither
  // leave the answer empty, and the caller goes on to the wording.
  if (bgr.empty() || line.empty()) return std::nullopt;
  if (line_has_enterprise_at_color(bgr, line, s)) return false;
  if (line_looks_like_bubble_body_text(bgr, line, s)) return true;
  return std::nullopt;
}

// A trailing "@" name that is a limited company, or a line the pixels showed
// drawn as an enterprise nickname row, is no mention of a person.
bool names_a_company(const Text& s) {
  // The search starts at the last "@", so a company named earlier in a message does not count.
  const long at = py::rfind(s, U"@");
  if (at >= 0 && py::contains(py::slice_from(s, at), U"有限公司")) return true;
  return text_fact_holds(kEnterpriseRowByColour, enterprise_row_fact_key(s));
}

// Colours come before the company test, so a line drawn as body text is a mention even if it names
// a company. The company test must precede the prefix rule, which would take a nickname of 6
// characters or more for message text.
bool body_mention_of(SenderText& st, const cv::Mat& bgr, const Boxes& line) {
  const Text& s = st.stripped();
  if (!py::contains(s, U"@") || holds_marker(s)) return false;
  if (st.wechat_name()) return false;
  if (auto by_colour = body_mention_by_colour(s, bgr, line)) return *by_colour;
  if (names_a_company(s)) return false;
  return mention_prefix_reads_as_body(s);
}

// "nick @ company" whose company names a limited company, or whose company
// suffix the screenshot showed drawn in the enterprise colour.
bool enterprise_shape(const Text& t) {
  // The company's wording is enough when it holds "有限公司". Any other company needs the colour fact
  // noted earlier for this text's key.
  const std::optional<Text> company = enterprise_row_company(t);
  if (!company) return false;
  if (company->size() >= kMinCompanyLength && py::contains(*company, U"有限公司")) return true;
  return text_fact_holds(kEnterpriseRowByColour, enterprise_row_fact_key(t));
}

bool enterprise_of(const Text& stripped, const cv::Mat& bgr, const Boxes& line) {
  // Cheap refusal first: the name needs an "@".
  if (!py::contains(stripped, U"@")) return false;
  // The shape and mention tests run on the normalised text, while the pixels still belong to the
  // original line. With pixels, a company-shaped text drawn as body text is refused here.
  const Text t = normalize_enterprise_at_sender_text(stripped);
  if (t.empty() || !py::contains(t, U"@") || holds_marker(t)) return false;
  if (!enterprise_shape(t)) return false;
  SenderText normalised(t);
  return !body_mention_of(normalised, bgr, line);
}

// Accepts a known misreading of the marker at the end of the line, provided a name stands before
// it. "小马@港信" passes; "@港信" has no prefix and "123@港信" has no letter, so both fail.
bool misread_marker_line(const Text& s) {
  static const Regex misread(UR"re(@\s*(?:港信|徽信|数信|威信)\s*$)re");
  static const Regex letter(UR"re([\u4e00-\u9fffA-Za-z])re");
  const auto m = misread.search(s);
  if (!m) return false;
  const Text prefix = py::strip(py::slice_to(s, m->start()));
  if (prefix.empty() || prefix.size() > kMaxMisreadPrefixLength) return false;
  return letter.found_in(prefix);
}

// Punctuation counts when a CJK character follows it directly: "好，我来" is a sentence, while "好的。"
// is not caught here.
bool reads_as_sentence(TextView t) {
  static const Regex sentence(UR"re([，。！？；：、][\u4e00-\u9fff])re");
  return sentence.found_in(t);
}

}  // namespace

std::optional<Text> enterprise_row_company(const Text& t) {
  // The nickname: words joined by single blanks ("Amy Chen"), a masked
  // phone number's stars ("139****5521"), a remark in parentheses
  // ("小马（财务）").
  static const Regex nick_company(
      UR"re(^((?:[\u4e00-\u9fff\w\-·*]+(?: [\u4e00-\u9fff\w\-·*]+)*))(\s*[（(][^（）()@]{1,8}[）)])?\s*@\s*(.+)$)re");
  if (t.size() > kMaxEnterpriseLength) return std::nullopt;
  for (TextView w : kEnterpriseNoticeWords)
    if (py::contains(t, w)) return std::nullopt;
  // Full-width parentheses are not among the refused marks, so a remark after the nickname gets
  // through to the pattern.
  if (holds_fullwidth_punctuation(t)) return std::nullopt;
  const auto m = nick_company.match(t);
  // Group 1 is the nickname without its remark, so the remark does not count towards the 12
  // characters. "小马（财务）@某某有限公司" has a nickname of 2 and returns "某某有限公司".
  if (!m || m->group_or(1, U"").size() > kMaxEnterpriseNickLength) return std::nullopt;
  return py::strip(m->group_or(3, U""));
}

SenderText::SenderText(TextView text) : t_(py::strip(text)) {}

// Built on first use, so questions settled without a normal form do not pay for one.
ExternalForms& SenderText::forms() {
  if (!forms_) forms_.emplace(t_);
  return *forms_;
}

// The answer is looked for in this object first, then in the analysis under the question's name
// and the text. Each question therefore needs its own name, and the decision may depend on nothing
// but the text. An answer held here is not worked out again, even if a fact about the text is
// noted later.
template <class Decide>
bool SenderText::remembered(std::optional<bool>& answer, const char* question, Decide&& decide) {
  if (!answer) answer = text_once<bool>(question, t_, std::forward<Decide>(decide));
  return *answer;
}

const Text& SenderText::wechat_form() { return forms().wechat_form(); }

const Text& SenderText::loose_form() { return forms().loose_form(); }

// The normal form is judged, not the raw text, and it must hold the marker. If no pattern matches,
// a form ending in the marker still counts up to 32 characters, marker included.
bool SenderText::wechat_name() {
  return remembered(wechat_name_, "wechat_name", [this] {
    const Text& n = wechat_form();
    if (n.empty() || !holds_marker(n)) return false;
    if (k::EXTERNAL_WECHAT_SENDER_RE.matches(n) || k::WECHAT_AT_SENDER_RE.matches(n) ||
        k::WECHAT_AT_SENDER_LOOSE_RE.matches(n))
      return true;
    return ends_in_marker(n) && n.size() <= kMaxMarkerNameLength;
  });
}

bool SenderText::body_mention() {
  return remembered(body_mention_, "body_mention", [this] { return body_mention_of(*this, cv::Mat(), Boxes()); });
}

bool SenderText::enterprise_name() {
  return remembered(enterprise_, "enterprise_name", [this] { return enterprise_of(t_, cv::Mat(), Boxes()); });
}

// An answer drawn from pixels bypasses the memory, whose key is the text alone: the same words may
// be drawn differently on another line.
bool SenderText::body_mention(const cv::Mat& bgr, const Boxes& line) {
  if (bgr.empty() || line.empty()) return body_mention();
  return body_mention_of(*this, bgr, line);
}

bool SenderText::enterprise_name(const cv::Mat& bgr, const Boxes& line) {
  if (bgr.empty() || line.empty()) return enterprise_name();
  return enterprise_of(t_, bgr, line);
}

// Up to 28 characters an external-contact name is enough, but the rewrite is tried only up to 20.
// It must also change the text, so one that the rewrite leaves as it was is not a loose token.
bool SenderText::loose_token() {
  return remembered(loose_token_, "loose_token", [this] {
    if (t_.empty() || t_.size() > kMaxLooseTokenLength) return false;
    if (wechat_name()) return true;
    if (t_.size() > kMaxLooseRewriteLength || holds_fullwidth_punctuation(t_)) return false;
    const Text& n = loose_form();
    return n != t_ && is_wechat_at_sender_name(n);
  });
}

// A full external-contact name is accepted before any refusal. The vetoes must come before the
// loose and misread forms, which are lenient enough to take in other text.
bool SenderText::wechat_ocr_line() {
  return remembered(ocr_line_, "wechat_ocr_line", [this] {
    if (wechat_name()) return true;
    if (t_.empty() || t_.size() > kMaxOcrLineLength || has_question_mark(t_) || body_mention() || rejected())
      return false;
    return loose_token() || misread_marker_line(t_);
  });
}

bool SenderText::rejected() {
  return remembered(rejected_, "rejected_label", [this] {
    if (t_.empty()) return true;
    // These three signs of a nickname row come before the refusals, so an enterprise name of 30
    // characters is not lost to the 24-character limit or to a hint word inside it.
    if (nickname_row_noted(t_) || enterprise_name() || ends_in_marker(t_)) return false;
    if (contains_any(t_, k::SENDER_REJECT_HINTS) || reads_as_sentence(t_)) return true;
    if (t_.size() > kMaxLabelLength) return true;
    if (looks_like_filename(t_) || is_file_size_token(t_) || is_time_text(t_)) return true;
    if (contains_any(t_, k::SYSTEM_HINTS)) return true;
    return is_quote_author_fragment(t_);
  });
}

// A noted row counts even when its text is also a short reply. The external pattern is tried on
// the raw text here, whereas wechat_name tries it on the normal form.
bool SenderText::label() {
  return remembered(label_, "sender_label", [this] {
    if (t_.empty()) return false;
    if (nickname_row_noted(t_)) return true;
    if (k::VALID_SHORT_REPLY.contains(t_) || body_mention()) return false;
    if (k::EXTERNAL_WECHAT_SENDER_RE.matches(t_)) return true;
    return wechat_name() || wechat_ocr_line() || enterprise_name();
  });
}

bool is_wechat_at_sender_name(TextView text) { return SenderText(text).wechat_name(); }
bool is_wechat_at_sender_ocr_line(TextView text) { return SenderText(text).wechat_ocr_line(); }
bool is_loose_wechat_sender_token(TextView text) { return SenderText(text).loose_token(); }
bool looks_like_sender_label(TextView text) { return SenderText(text).label(); }
bool reject_as_sender_label(TextView text) { return SenderText(text).rejected(); }

bool is_enterprise_at_sender_name(TextView text, const cv::Mat& bgr, const Boxes& line) {
  return SenderText(text).enterprise_name(bgr, line);
}

bool is_body_at_mention(TextView text, const cv::Mat& bgr, const Boxes& line) {
  return SenderText(text).body_mention(bgr, line);
}

std::pair<Text, Text> split_wechat_at_prefix(TextView name) {
  // The lazy prefix stops at the first marker, and the dot also matches line breaks, so a body of
  // several lines stays whole.
  static const Regex marker_prefix(UR"re(^(.*?@\s*微信)\s*(.+)$)re", py::RE_DOTALL);
  SenderText st(name);
  const Text& s = st.stripped();
  if (!holds_marker(s)) return {s, U""};
  // When the whole text is a name there is nothing to split, and the body comes back empty.
  if (st.wechat_name()) return {U"", st.wechat_form()};
  const auto m = marker_prefix.match(s);
  if (!m) return {s, U""};
  SenderText sender(normalize_wechat_at_sender_text(m->group_or(1, U"")));
  const Text body = py::strip(m->group_or(2, U""));
  // The split holds only if the part before the body reads as a sender; otherwise the whole text
  // is returned as body. "小马@微信 你好", if not taken as one name above, has "你好" as its body.
  if (!body.empty() && (sender.wechat_name() || sender.label())) return {body, sender.stripped()};
  return {s, U""};
}

}  // namespace kx::chatlens
