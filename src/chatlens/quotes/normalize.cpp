// Quote replies among the message items written in the quote-reply form.
#include <algorithm>
#include <cmath>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/quotes/quote_name.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/quotes/reply_with_bar.hpp"
#include "common/pysem/regex.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// A bar under a Name this long must be confirmed by the quote's inset panel.
constexpr std::size_t kLongNameLength = 73;

// Under a long Name, a bar without the inset panel beside it is dropped.
bool inset_panel_confirms(const QuoteBarInfo& bar, const cv::Mat& bgr, IRect local) {
  const int x1 = std::max(local.x1, 0);
  const int y1 = std::max(local.y1, 0);
  const int x2 = std::min(local.x2, bgr.cols);
  const int y2 = std::min(local.y2, bgr.rows);
  if (x2 <= x1 || y2 <= y1) return true;
  const cv::Mat patch = bgr(cv::Range(y1, y2), cv::Range(x1, x2));
  return has_quote_inset_panel(patch, std::max(bar.bar_x_local - x1, 0)) ||
         panel_of_its_own_beside_bar(bgr, local, bar);
}

// Upright strokes of glyphs lined up down two lines can show as a bar.  A
// quote's bar stands left of the quoted lines, never within them: a bar
// with a line's text to its left and well to its right, on a row above the
// quote's end, is such strokes (the first glyph's own stroke stands within
// half a glyph of the line's start).
constexpr double kBarWithinLineGlyphs = 1.0;  // glyph heights of a line's text right of the bar
constexpr double kTextLeftOfBarGlyphs = 0.5;  // and left of it

// Only the bubble's own lines count: a nickname row over the bubble, which
// the rect's top grazes or takes in, lies on the chat background and
// crosses no bar.
bool bar_runs_through_lines(const QuoteBarInfo& bar, const Boxes& lines, IRect local, const cv::Mat& bgr) {
  const PageLook& look = page_look();
  const double unit = look.glyph_unit();
  const double left = kTextLeftOfBarGlyphs * unit, right = kBarWithinLineGlyphs * unit;
  return std::any_of(lines.begin(), lines.end(), [&](const OcrBox& b) {
    return b.cy() >= local.y1 && b.cy() < bar.quote_y2_local && b.x1 + left <= bar.bar_x_local &&
           bar.bar_x_local + right <= b.x2 && ground_around(bgr, box_in_image(b, bgr), look) != Fill::kBackground;
  });
}

// The bar, unless it runs through one of the item's lines with no quote's
// inset panel beside it (the strokes of a quoted line's glyphs, in a
// quote's panel, keep it).
std::optional<QuoteBarInfo> beside_the_lines(std::optional<QuoteBarInfo> bar, const Boxes& lines, const cv::Mat& bgr,
                                             IRect local) {
  return bar && (!bar_runs_through_lines(*bar, lines, local, bgr) || inset_panel_confirms(*bar, bgr, local)) ? bar
                                                                                                  : std::nullopt;
}

// A bar in the item's own rect that stands beside its lines.
bool bar_in_item_rect(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin, const Boxes& boxes) {
  const IRect local = item_local_rect(it, origin);
  return beside_the_lines(scanner.detect(local), boxes_in_item_rect(boxes, it, origin), scanner.image(), local)
      .has_value();
}

// The bar seen in pixels, if any: the item itself, then the item as a
// group, then beside the author line that opens the item, then left of the
// item's lines by a quote panel's indent; each as beside_the_lines keeps it.
std::optional<QuoteBarInfo> find_bar(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin,
                                     const Boxes& boxes) {
  if (!scanner.has_image()) return std::nullopt;
  const Boxes lines = boxes_in_item_rect(boxes, it, origin);
  const IRect local = item_local_rect(it, origin);
  const auto beside_lines = [&](std::optional<QuoteBarInfo> bar) {
    return beside_the_lines(bar, lines, scanner.image(), local);
  };
  if (auto bar = beside_lines(item_has_quote_vertical_bar(it, scanner, origin))) return bar;
  if (auto bar = beside_lines(group_has_quote_vertical_bar(Items{it}, scanner, origin))) return bar;
  if (auto bar = beside_lines(bar_beside_author_line(scanner.image(), local, lines))) return bar;
  return beside_lines(bar_left_of_item_lines(it, scanner, origin));
}

bool takes_text_class(const py::Text& class_name) {
  return class_name.empty() || class_name == U"Vodizu::ChatItemView" || py::contains(class_name, U"ChatBubbleRefer");
}

std::optional<PseudoItem> without_sender_tokens(const PseudoItem& it, QuoteNameReader& name) {
  const py::Text& cleaned = name.without_sender_tokens();
  if (cleaned.empty() || cleaned == name.name()) return std::nullopt;
  return renamed_item(it, with_trailing_blank(cleaned));
}

PseudoItem as_voice_item(const PseudoItem& it, const py::Text& name) {
  const py::Text text = strip_spurious_quote_suffix(name);
  PseudoItem out = renamed_item(it, with_trailing_blank(text));
  if (k::VOICE_TRANSCRIBE_HINT.found_in(text)) {
    out.class_name = U"Vodizu::ChatVoiceItemView";
    out.kind = U"voice";
  }
  return out;
}

// How many OCR lines of the item read `text`.
std::size_t lines_reading(const PseudoItem& it, const Boxes& boxes, FPoint origin, const py::Text& text) {
  std::size_t n = 0;
  for (const OcrBox& line : boxes_in_item_rect(boxes, it, origin)) n += py::strip(line.text) == text;
  return n;
}

// "R 引用 A 的消息 : Q" in which one part stands again as another (the reply
// as its author or its quoted text, the author as the quoted text): a bar
// misread in the strokes of one message, no quote.  A reply that repeats
// the quoted text is real when two lines of the bubble read that text (the
// quoted line and the reply's).
bool quotes_itself(const py::Text& formatted, const PseudoItem& it, const Boxes& boxes, FPoint origin) {
  static const py::Regex parts(UR"re(^(.*?)\s*引用\s*(.*?)\s*的消息\s*:\s*(.*?)\s*$)re", py::RE_DOTALL);
  const auto m = parts.match(py::strip(formatted));
  if (!m) return false;
  // An author line taken for the reply keeps its colon ("Bob:").
  const py::Text reply = py::strip(py::rstrip(py::strip(m->group_or(1, U"")), U"：:"));
  const py::Text author = py::strip(m->group_or(2, U""));
  const py::Text quoted = py::strip(m->group_or(3, U""));
  if (!reply.empty() && reply == author) return true;
  if (!reply.empty() && reply == quoted && lines_reading(it, boxes, origin, reply) < 2) return true;
  return !author.empty() && author == quoted;
}

std::optional<PseudoItem> as_quote_reply(const PseudoItem& it, QuoteNameReader& name,
                                         const std::optional<QuoteBarInfo>& bar, const cv::Mat& bgr, FPoint origin,
                                         const Boxes& boxes) {
  const py::Text formatted = bar ? format_quote_reply_with_bar(it, name, bgr, origin, boxes, *bar) : name.formatted();
  if (quotes_itself(formatted, it, boxes, origin)) return std::nullopt;
  PseudoItem out = renamed_item(it, formatted);
  if (takes_text_class(it.class_name)) out.class_name = U"Vodizu::ChatTextItemView";
  if (bar) out.extras.set("quote_bar", true);
  return out;
}

// Background rows this high part a reply's bubble from a quote panel.
constexpr int kPanelGapMinRows = 6;

// Are the item's lines those of one bubble: OCR rows on a flat fill with no
// band of chat background across it?  Without a bar, a quote panel stands
// apart from its reply's bubble, so such an item whose name only has a
// quote's shape (a first line ending in a colon) is one message.
bool one_plain_bubble(const cv::Mat& bgr, IRect local, const Boxes& boxes) {
  if (bgr.empty() || boxes.empty()) return false;
  return ocr_rows_sit_on_flat_fill(bgr, local, boxes) &&
         !rect_has_background_gap(bgr, local, estimate_chat_bg_bgr(bgr), kPanelGapMinRows);
}

// An item that holds only the reply line(s) of a quote bubble (the author
// line and thumbnail above were read as items of their own, or dropped):
// the item takes the bubble's rect and the quote-reply Name, when that Name
// finds its author.
std::optional<PseudoItem> as_reply_under_quote_block(const PseudoItem& it, QuoteNameReader& name,
                                                     QuoteBarScanner& scanner, FPoint origin, const Boxes& boxes) {
  if (boxes.empty() || !scanner.has_image()) return std::nullopt;
  const std::optional<QuoteBlockAbove> above = quote_block_above_line(scanner, item_local_rect(it, origin), boxes);
  if (!above) return std::nullopt;
  PseudoItem grown = it;
  const int dx = trunc_px(origin.x), dy = trunc_px(origin.y);
  grown.rect = {above->bubble.x1 + dx, above->bubble.y1 + dy, above->bubble.x2 + dx, above->bubble.y2 + dy};
  std::optional<PseudoItem> quote = as_quote_reply(grown, name, above->bar, scanner.image(), origin, boxes);
  if (!quote || !py::contains(quote->name, kQuoteCiteJoint)) return std::nullopt;
  return quote;
}

// The author line ("张伟:") of a reply that took its bubble's rect, read as
// a message of its own: it lies in that bubble and the quote-reply Name
// holds its text.
Items without_lines_of_grown_replies(Items items, const std::vector<std::size_t>& grown) {
  if (grown.empty()) return items;
  std::vector<bool> drop(items.size(), false);
  for (std::size_t g : grown) {
    const PseudoItem& reply = items[g];
    const py::Text whole = remove_ws(reply.name);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const PseudoItem& it = items[i];
      if (i == g || it.kind != U"message") continue;
      const py::Text line = remove_ws(py::rstrip(py::strip(it.name), U"：:"));
      const double cx = (it.rect.x1 + it.rect.x2) * 0.5, cy = (it.rect.y1 + it.rect.y2) * 0.5;
      const bool inside = reply.rect.x1 <= cx && cx <= reply.rect.x2 && reply.rect.y1 <= cy && cy <= reply.rect.y2;
      if (inside && !line.empty() && py::contains(whole, line)) drop[i] = true;
    }
  }
  Items out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!drop[i]) out.push_back(std::move(items[i]));
  return out;
}

}  // namespace

Items normalize_quote_reply_items(const Items& items, const cv::Mat& image_bgr, FPoint origin, const Boxes& boxes) {
  QuoteBarScanner scanner(image_bgr);
  Items out;
  out.reserve(items.size());
  std::vector<std::size_t> grown;  // replies that took their bubble's rect
  for (const PseudoItem& it : items) {
    if (it.kind != U"message") {
      out.push_back(it);
      continue;
    }
    const py::Text name = py::strip(dedupe_doubled_message_prefix(it.name));
    QuoteNameReader reader(name);
    const IRect local = item_local_rect(it, origin);
    std::optional<QuoteBarInfo> bar = find_bar(it, scanner, origin, boxes);
    if (bar && name.size() >= kLongNameLength && !inset_panel_confirms(*bar, image_bgr, local)) bar.reset();
    if (!bar) {
      if (std::optional<PseudoItem> reply = as_reply_under_quote_block(it, reader, scanner, origin, boxes)) {
        grown.push_back(out.size());
        out.push_back(std::move(*reply));
        continue;
      }
    }
    const bool is_quote =
        bar || (message_name_has_quote_block(reader, scanner, local) &&
                (py::contains(name, U"引用") || bar_in_item_rect(it, scanner, origin, boxes) ||
                 !one_plain_bubble(image_bgr, local, boxes)));
    if (!is_quote) {
      std::optional<PseudoItem> cleaned = without_sender_tokens(it, reader);
      out.push_back(cleaned ? std::move(*cleaned) : it);
    } else if (looks_like_voice_bubble_text(name)) {
      out.push_back(as_voice_item(it, name));
    } else if (std::optional<PseudoItem> quote = as_quote_reply(it, reader, bar, image_bgr, origin, boxes)) {
      out.push_back(std::move(*quote));
    } else {
      std::optional<PseudoItem> cleaned = without_sender_tokens(it, reader);
      out.push_back(cleaned ? std::move(*cleaned) : it);
    }
  }
  return without_lines_of_grown_replies(std::move(out), grown);
}

}  // namespace kx::chatlens
