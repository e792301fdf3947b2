#include "chatlens/senders/name_forms.hpp"

#include <array>
#include <optional>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/ocr_fixes.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr TextView kMarker = U" @ 微信";

// Everyday words that end in 信 (相信 "believe", 短信 "text message", ...):
// a text that ends in one of them is speech, not a nickname run together
// with the marker.
constexpr std::array<TextView, 10> kEverydayXinWords = {
    U"相信", U"短信", U"诚信", U"通信", U"回信", U"来信", U"自信", U"确信", U"写信", U"书信"};
// 微信 right after one of these is "add me on WeChat", "your WeChat", ...
constexpr TextView kWechatPhraseLeads = U"加我你的发";

bool ends_in_everyday_xin_phrase(TextView t) {
  if (py::contains(t, U"@")) return false;
  for (TextView w : kEverydayXinWords)
    if (py::endswith(t, w)) return true;
  if (py::endswith(t, U"微信") && t.size() >= 3) {
    const char32_t lead = t[t.size() - 3];
    return kWechatPhraseLeads.find(lead) != TextView::npos;
  }
  return false;
}

Text as_external_name(TextView nickname) {
  return normalize_wechat_at_sender_text(Text(nickname) + Text(kMarker));
}

// Nickname, optional "@", then 微信 or 信 (shortest nickname first).
std::optional<Text> loose_nickname(const Text& t) {
  static const Regex loose(
      UR"re(^([A-Za-z\u4e00-\u9fff][\w\-·\s💕🙏🍊🍎🍋🌸✨]{0,22}?)\s*(?:@\s*)?(?:微信|信)\s*$)re");
  static const Regex blank_like(UR"re([\s💕🙏]+)re");
  const auto m = loose.match(t);
  if (!m) return std::nullopt;
  return py::strip(blank_like.sub(U" ", m->group_or(1, U"")));
}

// One to four CJK characters, any run of "@" and blanks, then 微信 or 信.
std::optional<Text> short_cjk_nickname(const Text& t) {
  static const Regex short_cjk(UR"re(^([\u4e00-\u9fff]{1,4})\s*[@\s]*(?:微信|信)\s*$)re");
  const auto m = short_cjk.match(t);
  if (!m) return std::nullopt;
  return m->group_or(1, U"");
}

// The marker spaced as " @ 微信" after an ASCII comma or a non-blank character.
Text spaced_marker_form(const Text& fixed) {
  static const Regex comma_marker(UR"re(,\s*@\s*微信)re");
  static const Regex glued_marker(UR"re((?<!\s)@\s*微信)re");
  if (!py::contains(fixed, U"@")) return py::strip(fixed);  // no marker to space
  Text t = comma_marker.sub(kMarker, fixed);
  t = glued_marker.sub(kMarker, t);
  return py::strip(t);
}

}  // namespace

ExternalForms::ExternalForms(TextView text) : collapsed_(collapse_ws(text)) {
  if (!collapsed_.empty()) fixed_ = fix_wechat_sender_ocr(with_four_mask_stars(collapsed_));
}

const Text& ExternalForms::wechat_form() {
  if (!wechat_) wechat_ = spaced_marker_form(fixed_);
  return *wechat_;
}

const Text& ExternalForms::loose_form() {
  if (loose_) return *loose_;
  const bool speech = collapsed_.empty() || ends_in_everyday_xin_phrase(fixed_);
  if (collapsed_.empty()) {
    loose_ = Text();
  } else if (auto nick = speech ? std::nullopt : loose_nickname(fixed_)) {
    loose_ = as_external_name(*nick);
  } else if (auto cjk = speech ? std::nullopt : short_cjk_nickname(fixed_)) {
    loose_ = as_external_name(*cjk);
  } else if (fixed_ == collapsed_) {
    loose_ = wechat_form();  // the repairs changed nothing: the plain normal form
  } else {
    loose_ = normalize_wechat_at_sender_text(fixed_);
  }
  return *loose_;
}

// The fix table runs once per nickname line within an analysis.
Text fix_wechat_sender_ocr(TextView text) {
  return text_once<Text>("wechat_sender_ocr", text, [&] { return k::apply_fixes(k::WECHAT_AT_OCR_FIXES, py::strip(text)); });
}

Text normalize_wechat_at_sender_text(TextView text) { return ExternalForms(text).wechat_form(); }

Text normalize_loose_wechat_sender_line(TextView text) { return ExternalForms(text).loose_form(); }

Text with_four_mask_stars(TextView text) {
  static const Regex masked(UR"re(^(1\d{2})\*{1,6}(\d{4})(?=\s|@|$))re");
  return masked.sub(U"\\1****\\2", text);
}

Text normalize_enterprise_at_sender_text(TextView text) {
  static const Regex glued_at(UR"re((?<=[^\s])@(?!\s*微信))re");
  static const Regex at_blanks(UR"re(@\s+)re");
  Text t = with_four_mask_stars(collapse_ws(text));
  t = glued_at.sub(U" @ ", t);
  t = at_blanks.sub(U"@ ", t);
  return py::strip(t);
}

bool is_valid_sender_parens(TextView text) {
  static const Regex remark(UR"re([\(（]([^)）]+)[\)）])re");
  static const Regex name_char(UR"re([\u4e00-\u9fff\w\-·])re");
  const auto m = remark.search(text);
  if (!m) return true;
  const Text inner = py::strip(m->group_or(1, U""));
  if (inner.size() < 2) return false;
  if (count_cjk(inner) >= 2) return true;
  return name_char.findall(inner).size() >= 3;
}

}  // namespace kx::chatlens
