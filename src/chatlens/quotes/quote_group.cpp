/*
 * Judges items cut out of one quote bubble, by geometry and by text. Two items are compared by
 * horizontal place alone, a single text is tested for the shape of a card title, and a group is
 * tested for holding a quote together with its reply. The group test reads item kinds and stripped
 * message names, and relies on item order only where a picture is involved.
 */
#include "chatlens/quotes/quote_group.hpp"

#include <cstdlib>
#include <vector>

#include "chatlens/items/line_geometry.hpp"
#include "chatlens/text/quote_text.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kSameColumnMaxLeftShift = 24;
constexpr std::size_t kCardTitleMaxLength = 18;
constexpr std::size_t kPictureReplyMinLength = 4;
constexpr std::size_t kQuotedTextMinLength = 21;
constexpr std::size_t kBodyMinLength = 13;

const py::Regex kNotATitle{UR"([，,。！？!?；;你您这那试着])"};
const py::Regex kTitleToken{UR"([\u4e00-\u9fffA-Za-z0-9.\-]+)"};
const py::Regex kColon{UR"([：:])"};
const py::Regex kEndsInColon{UR"([：:]\s*$)"};

bool is_picture_kind(TextView kind) { return kind == U"image" || kind == U"video" || kind == U"media"; }

// A picture with a reply of some length under it.
bool picture_with_reply_body(const py::Text& body) {
  return body.size() >= kPictureReplyMinLength && !looks_like_quote_block_line(body) && !py::contains(body, U"引用");
}

// One text "author：quoted" whose quoted part is long.
bool author_with_long_quote(const py::Text& t) {
  if (!kColon.found_in(t)) return false;
  // Splits at the first colon only, so later colons stay in the quoted part: "A：B：C" leaves "B：C"
  // to be measured.
  const std::vector<std::optional<py::Text>> parts = kColon.split(t, 1);
  const py::Text rest = parts.size() > 1 && parts.back() ? py::strip(*parts.back()) : py::Text();
  return rest.size() >= kQuotedTextMinLength;
}

bool is_body_line(const py::Text& t) {
  return t.size() >= kBodyMinLength && !looks_like_quote_block_line(t) && !kEndsInColon.found_in(t);
}

}  // namespace

bool same_quote_bubble_column(const PseudoItem& a, const PseudoItem& b) {
  return bubble_line_x_overlap(a, b) || std::abs(a.rect.x1 - b.rect.x1) <= kSameColumnMaxLeftShift;
}

bool looks_like_card_title_only(py::TextView text) {
  const py::Text t = py::strip(text);
  if (t.empty() || t.size() > kCardTitleMaxLength) return false;
  // The token pattern below takes any ideograph, so words such as 你 or 这 must be refused here.
  if (kNotATitle.found_in(t)) return false;
  return kTitleToken.fullmatch(t).has_value();
}

bool quote_coalesce_group_complete(const Items& group) {
  bool has_image = false;
  std::vector<py::Text> texts;
  for (const PseudoItem& it : group) {
    if (is_picture_kind(it.kind)) has_image = true;
    if (it.kind == U"message") texts.push_back(py::strip(it.name));
  }
  // Only the last message can be the reply under a picture; if it fails, the texts alone may still
  // complete the group.
  if (has_image && !texts.empty() && picture_with_reply_body(texts.back())) return true;
  if (texts.empty()) return false;
  if (texts.size() == 1) return author_with_long_quote(texts.front());
  bool has_author = false;
  bool has_body = false;
  for (const py::Text& t : texts) {
    // No text fills both roles, since is_body_line refuses an author line; two different texts are
    // needed, in either order.
    has_author = has_author || looks_like_quote_block_line(t);
    has_body = has_body || is_body_line(t);
  }
  return has_author && has_body;
}

}  // namespace kx::chatlens
