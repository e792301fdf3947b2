/*
 * Repairs the text of a message body and chooses between two readings of it. Both candidates are
 * cleaned alike before they are compared, so garbage glued to the front earns no length or score.
 * The crop reading must beat the item's own on length or quality, or the own one must break off
 * mid-sentence. Cleaning a crop reading peels nicknames first and applies the fix table last, to
 * what remains.
 */
#include "chatlens/names/body_text.hpp"

#include <array>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/names/name_prefix.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/setup/ocr_fixes.hpp"
#include "chatlens/senders/sender_tokens.hpp"

namespace kx::chatlens {
namespace {

constexpr double kCjkWeight = 2.0;
constexpr double kCharWeight = 0.25;
constexpr std::size_t kLongerByChars = 3;  // a crop reading this much longer wins
constexpr double kBetterByQuality = 2.0;
constexpr int kCropCleanRounds = 3;

Text cleaned_reading(TextView text) { return fix_message_body_ocr(strip_leading_message_ocr_garbage(text)); }

// A Latin-initial nickname and its "@" (optionally 微信) at the start.
Text strip_leading_latin_nickname(const Text& s) {
  // The "@" is required, so "Tom@微信 你好" becomes "你好" while "ok 好的" stays whole.
  static const py::Regex latin_nick(UR"re(^[A-Za-z][\w\u4e00-\u9fff]{0,16}\s*@\s*(?:微信\s*)?)re");
  return latin_nick.sub(U"", s);
}

}  // namespace

// The fix table runs once per body text within an analysis.
Text fix_message_body_ocr(TextView text) {
  return text_once<Text>("message_body_ocr", text, [&] {
    const Text collapsed = collapse_ws(text);
    if (collapsed.empty()) return collapsed;
    return py::strip(k::apply_fixes(k::MESSAGE_BODY_OCR_FIXES, collapsed));
  });
}

double message_text_quality(TextView text) {
  const Text s = py::strip(text);
  if (s.empty()) return 0.0;
  // An ideograph counts in both terms, 2.25 in all: "好的ok" scores 2 * 2 + 4 * 0.25 = 5.
  return kCjkWeight * static_cast<double>(count_cjk(s)) + kCharWeight * static_cast<double>(s.size());
}

Text pick_better_message_text(TextView original, TextView crop) {
  Text own = cleaned_reading(original);
  Text alt = cleaned_reading(crop);
  if (alt.empty()) return own;
  if (own.empty()) return alt;
  if (alt.size() >= own.size() + kLongerByChars) return alt;
  // The margin must be exceeded: at equal length, one more ideograph adds exactly 2.0 and the own
  // reading stays.
  if (message_text_quality(alt) > message_text_quality(own) + kBetterByQuality) return alt;
  if (ends_mid_sentence(own) && alt.size() > own.size()) return alt;
  return own;
}

bool ends_mid_sentence(TextView s) {
  static constexpr std::array<TextView, 5> kEnds = {U"时候", U"，", U",", U"：", U":"};
  for (TextView e : kEnds)
    if (py::endswith(s, e)) return true;
  return false;
}

Text clean_crop_message_text(TextView text) {
  Text s = strip_leading_message_ocr_garbage(py::strip(text));
  for (int round = 0; round < kCropCleanRounds; ++round) {
    // Taking one nickname off can bring another to the front, hence the repeat until nothing
    // changes.
    Text t = strip_embedded_sender_tokens_from_name(strip_leading_latin_nickname(s));
    if (t == s) break;
    s = std::move(t);
  }
  // The split-off sender is dropped here, and an empty body never replaces the text.
  if (auto [body, sender] = split_loose_wechat_sender_from_name(s); !body.empty()) s = body;
  if (auto [body, sender] = split_merged_latin_wechat_sender_prefix(s); !body.empty()) s = body;
  return fix_message_body_ocr(s);
}

}  // namespace kx::chatlens
