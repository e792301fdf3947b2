#include "chatlens/merge/cluster_split.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

// Gaps (pixels) that decide between one bubble and two messages.
constexpr double kNearGap = 16.0;
constexpr double kQuoteLineMaxGap = 24.0;  // px at 100 %: a quote block's line and the next one of its bubble
constexpr double kWrapColumnMaxGap = 28.0;
constexpr double kShortReplyMinGap = 4.0;
constexpr double kNoticeMinGap = 8.0;
constexpr double kSenderLabelMinGap = 8.0;
constexpr double kMentionMinGap = 10.0;
constexpr double kLooseTokenMinGap = 6.0;
constexpr double kSameBubbleGap = 9.0;
constexpr std::size_t kConjunctionGroupMinLength = 14;
constexpr double kQuoteTextIndent = 4.0;  // px the quoted text sits right of its bubble's reply

const py::Regex kOpeningConjunction{UR"(^(或者|除非|如果|但是|所以|另外|还有))"};

enum class Cut { kJoin, kNewGroup };

// What the rules see of one step: the group so far, its last line and the
// next line.
struct Step {
  double gap;
  py::Text group_text;  // TG
  py::Text prev_text;   // TP
  py::Text text;        // TB
  const OcrBox* first;
  const OcrBox* prev;
  const OcrBox* cur;
};

bool either_is_sender_label(const Step& s) {
  return looks_like_sender_label(s.group_text) || looks_like_sender_label(s.prev_text);
}

// Lines more than 16 px apart.
Cut far_line(const Step& s) {
  if (s.gap <= page_look().px(kQuoteLineMaxGap) && (looks_like_quote_block_line(s.group_text) || looks_like_quote_block_line(s.prev_text) ||
                                     looks_like_quote_block_line(s.text)))
    return Cut::kJoin;
  if (s.group_text.size() >= kConjunctionGroupMinLength && kOpeningConjunction.matches(s.text)) return Cut::kNewGroup;
  if (looks_like_wrapped_line_continuation(s.group_text, s.text)) return Cut::kJoin;
  if (s.gap <= kWrapColumnMaxGap && ocr_boxes_same_wrap_column(*s.prev, *s.cur)) return Cut::kJoin;
  return Cut::kNewGroup;
}

// A group that opens with a quote's author line, and a next line that starts
// left of the indented quoted text: the reply below the quote in one bubble
// ("王芳:" / "这批货今天能发吗" / "好的").
bool reply_under_quote_block(const Step& s) {
  return looks_like_quote_block_line(s.first->text) && s.cur->x1 + kQuoteTextIndent <= s.prev->x1;
}

// The quoted text under a quote's author line: the next line starts where
// the author line does ("张伟:" / "嗯"), however short a reply it reads as.
bool quoted_text_under_author_line(const Step& s) {
  return looks_like_quote_block_line(s.prev_text) &&
         std::abs(s.cur->x1 - s.prev->x1) <= page_look().px(kQuoteTextIndent);
}

// A line that starts a message of its own whatever the group holds.
bool next_line_starts_message(const Step& s) {
  const py::Text& tb = s.text;
  if (is_common_short_reply(tb) && s.gap > kShortReplyMinGap && !reply_under_quote_block(s) &&
      !quoted_text_under_author_line(s))
    return true;
  if (s.gap > kNoticeMinGap && (is_time_text(tb) || is_system_text(tb))) return true;
  if (is_wechat_at_sender_name(tb) || is_wechat_at_sender_ocr_line(tb) || is_enterprise_at_sender_name(tb)) return true;
  return s.gap > kSenderLabelMinGap && looks_like_sender_label(tb) && !py::startswith(tb, U"@");
}

// A nickname row above ends the group.
bool group_ends_in_nickname(const Step& s) {
  if (is_wechat_at_sender_name(s.group_text) || is_wechat_at_sender_name(s.prev_text)) return true;
  if (is_wechat_at_sender_ocr_line(s.group_text) || is_wechat_at_sender_ocr_line(s.prev_text)) return true;
  if (is_loose_wechat_sender_token(s.prev_text)) return true;
  return s.gap > kLooseTokenMinGap && is_loose_wechat_sender_token(s.text);
}

// Consecutive file names, or a file-size line followed by a file or a nickname.
bool file_lines_apart(const Step& s) {
  const bool tb_has_ext = k::FILE_EXT_RE.found_in(s.text);
  if (looks_like_filename(s.group_text) && (looks_like_filename(s.text) || tb_has_ext)) return true;
  if (is_file_size_token(s.prev_text) && tb_has_ext) return true;
  return is_file_size_token(s.prev_text) && looks_like_sender_label(s.text);
}

// Lines at most 16 px apart.
Cut near_line(const Step& s) {
  if (next_line_starts_message(s)) return Cut::kNewGroup;
  if (s.gap > kMentionMinGap && py::startswith(s.text, U"@") && !py::contains(s.text, U"微信"))
    return either_is_sender_label(s) ? Cut::kNewGroup : Cut::kJoin;
  if (group_ends_in_nickname(s)) return Cut::kNewGroup;
  if (s.gap <= kSameBubbleGap) return Cut::kJoin;
  if (either_is_sender_label(s)) return Cut::kNewGroup;
  return file_lines_apart(s) ? Cut::kNewGroup : Cut::kJoin;
}

}  // namespace

std::vector<Boxes> split_cluster_for_messages(const Boxes& cluster) {
  if (cluster.size() < 2) return {cluster};
  Boxes lines = cluster;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const OcrBox& a, const OcrBox& b) { return a.y1 < b.y1 || (a.y1 == b.y1 && a.x1 < b.x1); });
  std::vector<Boxes> groups{{lines.front()}};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    Boxes& group = groups.back();
    const OcrBox& prev = group.back();
    const OcrBox& cur = lines[i];
    const Step step{cur.y1 - prev.y2, join_cluster_text(group), py::strip(prev.text), py::strip(cur.text), &group.front(), &prev, &cur};
    const Cut cut = step.gap > kNearGap ? far_line(step) : near_line(step);
    if (cut == Cut::kJoin) {
      group.push_back(cur);
    } else {
      groups.push_back({cur});
    }
  }
  return groups;
}

}  // namespace kx::chatlens
