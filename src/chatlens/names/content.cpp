#include "chatlens/names/content.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/pruning.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kShortBubbleText = 8;     // characters a bubble body vouches for
constexpr std::size_t kInvitationMinText = 12;  // characters of an invitation notice
constexpr double kItemWindowExtra = 20.0;       // px added to an item's height for the window
constexpr std::size_t kTinyClusterText = 2;
constexpr std::size_t kPrefixCompareFrom = 5;
constexpr std::size_t kPrefixLength = 8;

bool is_invitation_notice(const Text& t) {
  static const std::array<TextView, 5> kInvitationWords = {U"公司", U"群聊", U"加入", U"外部", U"通讯录"};
  return t.size() >= kInvitationMinText && py::contains(t, U"邀请") &&
         std::any_of(kInvitationWords.begin(), kInvitationWords.end(), [&](TextView w) { return py::contains(t, w); });
}

bool short_text_on_bubble_body(const Text& t, const cv::Mat& bgr, const std::optional<IRect>& rect) {
  if (bgr.empty() || !rect || t.size() > kShortBubbleText) return false;
  if (!rect_has_bubble_body_background(bgr, to_frect(*rect))) return false;
  return !is_wechat_at_sender_name(t) && !is_enterprise_at_sender_name(t) && !looks_like_sender_label(t);
}

bool is_never_covering_kind(TextView kind) {
  return kind == U"time" || kind == U"system" || kind == U"sender" || kind == U"image" || kind == U"video";
}

// A quote-reply name ("R 引用 A 的消息 : Q") is built from its bubble's OCR
// lines, which read the author line, the quoted text and the reply in the
// bubble's own order ("A： Q R"): the name covers a text that holds both Q
// and R, blanks aside, so the bubble's raw cluster is not added again.
// Its author line ("郑浩:") is covered too: above a quoted picture's
// thumbnail it is the only line of the quote block.
bool quote_reply_covers_text(const Text& j, const Text& n) {
  const long cite = py::find(n, kQuoteCiteJoint);
  const long quoted_at = py::find(n, kQuoteOfJoint, cite < 0 ? 0 : cite);
  if (cite <= 0 || quoted_at < 0) return false;
  const long author_at = cite + static_cast<long>(kQuoteCiteJoint.size());
  const Text author = py::strip(py::slice(n, author_at, quoted_at));
  if (!author.empty() && py::strip(py::rstrip(j, U"：:")) == author && j != author) return true;
  const Text reply = py::replace(py::strip(py::slice_to(n, cite)), U" ", U"");
  const Text quoted = py::replace(py::strip(py::slice_from(n, quoted_at + static_cast<long>(kQuoteOfJoint.size()))), U" ", U"");
  if (reply.empty() || quoted.empty()) return false;
  const Text bare = py::replace(j, U" ", U"");
  return py::contains(bare, reply) && py::contains(bare, quoted);
}

// A quote reply whose quote panel was found in its bubble's pixels ("R 引用
// A 的消息 : Q", the bar kept in extras) holds the panel's lines: a cluster
// inside its bubble that reads the author line and (part of) the quoted
// text, "A: Q", blanks and colons aside, is that panel, no message of its own.
bool quote_panel_covers_text(const Text& j, const PseudoItem& it, FRect cluster) {
  if (!it.extras.get_flag("quote_bar") || !item_center_inside_rect(cluster, to_frect(it.rect))) return false;
  const Text& n = it.name;
  const long cite = py::find(n, kQuoteCiteJoint);
  const long quoted_at = py::find(n, kQuoteOfJoint, cite < 0 ? 0 : cite);
  if (cite < 0 || quoted_at < 0) return false;
  const auto bare = [](TextView t) { return py::replace(py::replace(py::replace(t, U" ", U""), U":", U""), U"：", U""); };
  const Text panel = bare(py::slice(n, cite + static_cast<long>(kQuoteCiteJoint.size()), quoted_at)) +
                     bare(py::slice_from(n, quoted_at + static_cast<long>(kQuoteOfJoint.size())));
  const Text line = bare(j);
  return !line.empty() && py::contains(panel, line);
}

// Blanks are compared as one: a name joined from its parts may hold two
// where the page's line holds one ("这个地址对吗  √转换完成").
bool name_covers_text(const Text& joined, const Text& name) {
  const Text j = collapse_ws(joined), n = collapse_ws(name);
  if (j.size() <= kTinyClusterText) return j == n || py::contains(py::replace(n, U" ", U""), j);
  if (quote_reply_covers_text(j, n)) return true;
  if (j == n || py::contains(n, j) || py::contains(j, n) || names_are_fuzzy_ocr_dup(j, n)) return true;
  return j.size() >= kPrefixCompareFrom && py::contains(n, py::slice_to(j, kPrefixLength));
}

}  // namespace

bool looks_like_message_content(TextView text, const cv::Mat& bgr, std::optional<IRect> rect) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  if (k::VALID_SHORT_REPLY.contains(t) || is_common_short_reply(t)) return true;
  if (short_text_on_bubble_body(t, bgr, rect)) return true;
  if (reads_as_time(t)) return false;
  if (is_system_text(t)) return false;
  if (is_invitation_notice(t)) return false;
  return !is_wechat_at_sender_name(t) && !looks_like_sender_label(t);
}

bool ocr_cluster_covered_by_items(const Boxes& sub, TextView joined, const Items& items, IPoint origin,
                                  double y_slack) {
  if (sub.empty()) throw std::invalid_argument("sub must hold at least one OcrBox");
  const FRect box = cluster_bbox(sub);
  const Text j = py::strip(joined);
  if (j.empty()) return true;
  const double cy = (box.y1 + box.y2) / 2 + origin.y;
  for (const PseudoItem& it : items) {
    if (is_never_covering_kind(it.kind)) continue;
    const Text n = stripped_name(it);
    if (n.empty()) continue;
    const double item_cy = (it.rect.y1 + it.rect.y2) / 2.0;
    if (std::abs(item_cy - cy) > std::max(y_slack, item_height(it) + kItemWindowExtra)) continue;
    if (name_covers_text(j, n)) return true;
    if (quote_panel_covers_text(j, it, {box.x1 + origin.x, box.y1 + origin.y, box.x2 + origin.x, box.y2 + origin.y}))
      return true;
  }
  return false;
}

}  // namespace kx::chatlens
