/*
 * Decides on stripped text whether two readings belong to one bubble, and builds the text they
 * make together. The continuation test asks the long-body test about the upper line, and the join
 * asks the fuzzy-duplicate test before it appends anything. The join does not check that the lines
 * belong together, so its caller has to settle that first. Lengths count characters, not bytes.
 */
#include "chatlens/names/wrapped_text.hpp"

#include <algorithm>
#include <array>

#include "chatlens/text/quote_text.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kLongBodyMinLength = 12;
constexpr std::size_t kPlainLongBodyMinLength = 20;

constexpr std::size_t kFuzzyMinLength = 6;
constexpr std::size_t kFuzzyMinPrefix = 6;
constexpr std::size_t kFuzzyMaxLengthDiff = 4;
constexpr std::size_t kFuzzyPrefixSlack = 3;
constexpr std::size_t kFuzzyPositionalMinLength = 12;
constexpr double kFuzzyMinSameShare = 0.82;

constexpr std::size_t kShortTailPrevMinLength = 10;
constexpr std::size_t kTokenTailMaxLength = 4;
constexpr std::size_t kAddressTailMaxLength = 12;
constexpr std::size_t kSentenceTailMaxLength = 28;
constexpr std::size_t kSentencePrevMinLength = 16;

const std::array<py::TextView, 12> kAddressWords = {U"省", U"市", U"区", U"县", U"街道", U"路",
                                                    U"号", U"楼", U"座", U"园", U"公司", U"有限"};
const py::Regex kBuildingNumber{UR"(\d+[栋号楼座])"};
const py::Regex kShortToken{UR"([\u4e00-\u9fff\dA-Za-z]+)"};
const py::Regex kCjk{UR"([\u4e00-\u9fff])"};
const py::Regex kSentenceEnd{UR"([。！？!?；;]$)"};

std::size_t length_diff(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

bool is_short_token(const py::Text& t) { return t.size() <= kTokenTailMaxLength && kShortToken.fullmatch(t); }

bool ends_at_address_unit(const Text& s) {
  static constexpr std::array<TextView, 7> kUnits = {U"号楼", U"栋", U"号", U"园", U"街道", U"路", U"层"};
  for (TextView u : kUnits)
    if (py::endswith(s, u)) return true;
  return false;
}

}  // namespace

bool looks_like_address_or_long_body(py::TextView name) {
  const py::Text t = py::strip(name);
  if (t.size() < kLongBodyMinLength) return false;
  for (py::TextView w : kAddressWords)
    if (py::contains(t, w)) return true;
  if (kBuildingNumber.found_in(t)) return true;
  return t.size() >= kPlainLongBodyMinLength;
}

bool names_are_fuzzy_ocr_dup(py::TextView a_name, py::TextView b_name) {
  const py::Text a = py::strip(a_name);
  const py::Text b = py::strip(b_name);
  if (a.empty() || b.empty()) return false;
  if (a == b || py::contains(a, b) || py::contains(b, a)) return true;
  const std::size_t n = std::min(a.size(), b.size());
  if (n < kFuzzyMinLength) return false;
  std::size_t prefix = 0;
  while (prefix < n && a[prefix] == b[prefix]) ++prefix;
  const std::size_t diff = length_diff(a.size(), b.size());
  if (prefix >= kFuzzyMinPrefix && diff <= kFuzzyMaxLengthDiff) return true;
  // Lets the last three characters of the shorter text differ: at six characters, three shared
  // leading ones suffice, whatever the longer text's length.
  if (prefix + kFuzzyPrefixSlack >= n) return true;
  const std::size_t longer = std::max(a.size(), b.size());
  if (longer < kFuzzyPositionalMinLength) return false;
  std::size_t same = 0;
  // Agreement is counted by index and divided by the longer length, so surplus characters count
  // against the pair: with 12 characters each, 10 equal give 0.83 and pass, 9 give 0.75 and fail.
  for (std::size_t i = 0; i < n; ++i) same += a[i] == b[i];
  return static_cast<double>(same) / static_cast<double>(longer) >= kFuzzyMinSameShare && diff <= kFuzzyMaxLengthDiff;
}

bool looks_like_wrapped_line_continuation(py::TextView prev_name, py::TextView cur_name) {
  const py::Text prev = py::strip(prev_name);
  const py::Text cur = py::strip(cur_name);
  if (prev.empty() || cur.empty()) return false;
  if (looks_like_quote_block_line(cur)) return false;
  // 4" under a text is the next bubble, a voice message, not its last line.
  if (k::VOICE_DURATION_RE.matches(cur)) return false;
  // A short tail under an address or long body (a short token such as "A"
  // or "5楼" is always short enough).
  if (prev.size() >= kShortTailPrevMinLength && cur.size() <= kAddressTailMaxLength &&
      looks_like_address_or_long_body(prev))
    return true;
  // Asked only after the address-tail rule, so a short last line of an address is accepted even
  // when it is also a common reply or reads as a sender label.
  if (is_common_short_reply(cur)) return false;
  if (looks_like_sender_label(cur)) return false;
  if (cur.size() > kSentenceTailMaxLength || prev.size() < kSentencePrevMinLength || !kCjk.found_in(cur)) return false;
  // An end mark on the upper line means its sentence is finished, so the lower line is not its
  // continuation.
  return !kSentenceEnd.found_in(py::rstrip(prev));
}

py::Text join_wrapped_message_names(py::TextView prev_name, py::TextView cur_name) {
  const py::Text prev = py::strip(prev_name);
  const py::Text cur = py::strip(cur_name);
  if (cur.empty()) return prev;
  if (prev.empty()) return cur;
  // Containment comes before the fuzzy test, which also says yes to it; in the other order
  // pick_better_message_text would make the choice.
  if (py::contains(prev, cur)) return prev;
  if (py::contains(cur, prev)) return cur;
  if (names_are_fuzzy_ocr_dup(prev, cur)) return pick_better_message_text(prev, cur);
  // Up to four ideographs, digits or letters are glued on without a blank: "5楼" is, a
  // five-character tail is not.
  if (is_short_token(cur)) return prev + cur;
  return prev + U" " + cur;
}

bool looks_like_incomplete_address(py::TextView name) {
  static const py::Regex complete_contact(UR"re((公司|有限|\d{11}|Jorn\s*\d{7}))re");
  static const py::Regex block_number(UR"re(座\d|A座)re");
  const Text s = py::strip(name);
  if (s.empty() || !looks_like_address_or_long_body(s)) return false;
  if (complete_contact.found_in(s) || block_number.found_in(s)) return false;
  if (ends_at_address_unit(s)) return true;
  // Twelve or thirteen characters pass the body test above but count as cut off only with a unit
  // ending; from 14 on the length suffices.
  return s.size() >= 14;
}

}  // namespace kx::chatlens
