#include "chatlens/lists/cluster_items.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/geometry/merge_gap.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/merge/cluster_split.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/pixels/sheet_padding.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/senders/apply_sender.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/prefix_split.hpp"
#include "chatlens/names/transfer_text.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMergeGapFallback = 14.0;
// Lines further apart than the ceiling are two clusters: 22 px, or in a
// larger look 18 px at 100 % in its scale (the gap between two bubbles is
// about 23 px at 100 %, and a measured scale may run a tenth over the true).
constexpr double kMergeGapCeiling = 22.0;
constexpr double kMergeGapCeilingAt100 = 18.0;
constexpr double kCoveredIou = 0.35;
constexpr double kSideSplitShare = 0.48;
constexpr int kRowPad = 3;
constexpr double kTimeCentreShare = 0.3;
constexpr long kShortTimeChars = 12;
constexpr double kNoticeCentreShare = 0.12;
constexpr double kNoticeMaxWidthShare = 0.55;
constexpr long kNoticeMaxChars = 40;
// A wrapped notice's lines stand at its own line pitch: the gap between two
// of their boxes is under this share of a line's box height (two notices
// stand an entry's gap apart).
constexpr double kNoticeLineGapShare = 0.5;
// ... and its upper lines run full: no narrower than the next by more than
// this share of a line's box height.
constexpr double kNoticeLineWidthSlackShare = 1.0;

// One message cluster as the rules read it.
struct Cluster {
  explicit Cluster(const Boxes& lines)
      : sub(lines),
        bb(cluster_bbox(lines)),
        cx((bb.x1 + bb.x2) * 0.5),
        rect{static_cast<int>(std::trunc(bb.x1)), static_cast<int>(std::trunc(bb.y1)),
             static_cast<int>(std::trunc(bb.x2)), static_cast<int>(std::trunc(bb.y2))} {}
  const Boxes& sub;
  FRect bb;
  double cx;
  IRect rect;       // local, truncated
  Text joined;
  IRect item_rect;  // screen, padded vertically
};

// Do the lines sit on a bubble that keeps to one side of the view (or has
// an own bubble's fill)?  A message's text can stand centred in the window;
// a notice's stands on the background, on a centred bar or on its plate
// (whose reach a red packet's icon beside the text breaks).
bool sits_on_side_bubble(const Cluster& c, const ClusterContext& ctx) {
  const std::optional<TextBubble> bubble = bubble_around_text(ctx.image, c.rect);
  return bubble && side_of_text_bubble(*bubble, ctx.img_w).has_value() && !is_centred_plate(ctx.image, c.rect);
}

bool is_centred_line(const Cluster& c, int img_w, double share) { return std::abs(c.cx - img_w * 0.5) < img_w * share; }

// A time stamp centred or short, on no side bubble's fill (a reply that
// reads "0:27" is a message); a time row's wider form (a part of the day,
// a year) only centred on the background.
bool is_time_line(const Cluster& c, const ClusterContext& ctx) {
  const bool time_like =
      is_time_text(c.joined) || k::DATE_TIME_RE.match(py::replace(c.joined, U" ", U"")).has_value();
  if (time_like)
    return (is_centred_line(c, ctx.img_w, kTimeCentreShare) ||
            static_cast<long>(c.joined.size()) <= kShortTimeChars) &&
           !stands_on_message_fill(ctx.image, c.rect);
  return reads_as_time_row_text(c.joined) && is_centred_line(c, ctx.img_w, kNoticeCentreShare) &&
         !sits_on_side_bubble(c, ctx);
}

bool is_notice_line(const Cluster& c, const ClusterContext& ctx) {
  const int img_w = ctx.img_w;
  if (is_system_text(c.joined)) return true;
  if (looks_like_center_system_bar(c.joined, c.cx, c.bb.x1, c.bb.x2, img_w)) return true;
  return is_centred_line(c, img_w, kNoticeCentreShare) && (c.bb.x2 - c.bb.x1) < img_w * kNoticeMaxWidthShare &&
         static_cast<long>(c.joined.size()) < kNoticeMaxChars && !looks_like_filename(c.joined) &&
         !is_file_size_token(c.joined) && !sits_on_side_bubble(c, ctx);
}

// A right-column cluster of one to three digits on a file card is the card's icon.
bool is_file_card_icon_digits(const Cluster& c, TextView side_guess, const ClusterContext& ctx) {
  return side_guess == U"right" && k::BADGE_NUM_RE.match(py::strip(c.joined)).has_value() && !ctx.file_cards.empty() &&
         rect_in_file_card_zone(to_frect(c.rect), ctx.file_cards);
}

PseudoItem row_item(TextView kind, Text name, TextView side, IRect rect) {
  PseudoItem it;
  it.name = std::move(name);
  it.class_name = Text(kChatItemClass);
  it.side = Text(side);
  it.rect = rect;
  it.kind = Text(kind);
  return it;
}

PseudoItem sender_row_item(const Cluster& c) {
  const Text sender = is_enterprise_at_sender_name(c.joined) ? normalize_enterprise_at_sender_text(c.joined)
                                                             : normalize_wechat_at_sender_text(c.joined);
  PseudoItem it = row_item(U"sender", c.joined + U" ", U"left", c.item_rect);
  it.extras.set("role", Text(U"sender_label"));
  it.extras.set("sender", sender);
  return it;
}

// The side of a message: the fill of the bubble its first line lies in
// (own: right, received: left), else which half of the view it stands in.
TextView content_side(const Cluster& c, const ClusterContext& ctx) {
  if (!ctx.image.empty() && !c.sub.empty()) {
    const OcrBox& first = c.sub.front();
    const Fill fill = bubble_fill_left_of(ctx.image, c.rect.x1, static_cast<int>(first.cy()), page_look());
    if (fill == Fill::kOwn) return U"right";
    if (fill == Fill::kReceived) return U"left";
  }
  return c.cx < ctx.img_w * kSideSplitShare ? U"left" : U"right";
}

// Lines on a light sheet that stand as no bubble's lines do, in no block
// the media pass took (a grey card the bubble masks do not find): a
// picture of print, its rect the sheet's own extent round them.  A quote's
// panel is no such picture, however its lines stand in it.
bool lies_on_unpadded_sheet(const Cluster& c, const ClusterContext& ctx) {
  return !ctx.image.empty() && lines_stand_off_bubble_padding(ctx.image, c.rect, c.sub) &&
         !rect_holds_quote_part(ctx.image, c.rect, c.sub);
}

PseudoItem printed_picture_item(const Cluster& c, const ClusterContext& ctx) {
  const PageLook& look = page_look();
  cv::Rect block(c.rect.x1, c.rect.y1, std::max(1, c.rect.x2 - c.rect.x1), std::max(1, c.rect.y2 - c.rect.y1));
  block = grown_to_own_columns(ctx.image, look, block, 0, ctx.img_w);
  block = grown_to_own_rows(ctx.image, look, block, max_chat_image_height(ctx.img_h));
  PseudoItem it;
  it.name = U"图片";
  it.class_name = Text(kMediaClass);
  it.aid = Text(k::BUBBLE_AID);
  it.side = Text(content_side(c, ctx));
  it.kind = U"image";
  it.rect = to_abs_rect(block.x, block.y, block.x + block.width, block.y + block.height, ctx.origin);
  it.extras.set("detector", Text(kPrintedPictureDetector));
  return it;
}

PseudoItem content_item(const Cluster& c, const ClusterContext& ctx) {
  const TextView side = content_side(c, ctx);
  const Text& t = c.joined;
  TextView kind = U"message", class_name = kTextClass;
  if (looks_like_voice_text(t)) {
    kind = U"voice", class_name = kVoiceClass;
  } else if (reads_as_transfer(t, ctx.image, c.rect)) {
    kind = U"transfer", class_name = kBubbleClass;
  } else if (py::startswith(t, U"笔记") && !py::contains(t, U"已收到")) {
    kind = U"note", class_name = kNoteClass;
  } else if (looks_like_card_text(t)) {
    kind = U"card", class_name = kBubbleClass;
  } else if (looks_media_name(t) && !sits_on_message_fill(ctx.image, c.rect)) {
    kind = U"media", class_name = kMediaClass;
  } else if (lies_on_unpadded_sheet(c, ctx)) {
    return printed_picture_item(c, ctx);
  }
  PseudoItem it;
  it.name = t;
  it.class_name = Text(class_name);
  it.aid = Text(k::BUBBLE_AID);
  it.side = Text(side);
  it.rect = c.item_rect;
  it.kind = Text(kind);
  return kind == U"message" ? apply_sender_to_item(it) : it;
}

void add_cluster_item(const Boxes& sub, const Boxes& col_boxes, const ClusterContext& ctx, Items& items) {
  Cluster c(sub);
  if (std::any_of(ctx.covered_rects.begin(), ctx.covered_rects.end(),
                  [&](const IRect& r) { return rect_iou_t(to_frect(c.rect), to_frect(r)) >= kCoveredIou; }))
    return;
  c.joined = strip_leading_ocr_garbage(join_cluster_text(sub));
  if (should_skip_ocr_inside_shown_media(sub, c.joined, ctx.media_rects, ctx.img_w, ctx.image)) return;
  if (c.joined.empty()) return;
  const Text layout_side = layout_side_from_local(c.bb.x1, c.bb.x2, ctx.img_w, U"message");
  const Text side_guess = (layout_side == U"left" || layout_side == U"right")
                              ? layout_side
                              : Text(c.cx < ctx.img_w * kSideSplitShare ? U"left" : U"right");
  if (is_file_card_icon_digits(c, side_guess, ctx)) return;
  const int ry1 = std::max(c.rect.y1 - kRowPad, 0);
  const int ry2 = std::min(c.rect.y2 + kRowPad, ctx.img_h);
  c.item_rect = to_abs_rect(c.bb.x1, ry1, c.bb.x2, ry2, ctx.origin);
  if (is_time_line(c, ctx)) {
    items.push_back(row_item(U"time", c.joined, U"", c.item_rect));
  } else if (is_notice_line(c, ctx)) {
    items.push_back(row_item(U"system", c.joined, U"center", c.item_rect));
  } else if (side_guess == U"left" &&
             is_left_sender_row_cluster(c.joined, sub, col_boxes, c.bb.x1, c.bb.y1, c.bb.x2, c.bb.y2)) {
    items.push_back(sender_row_item(c));
  } else {
    items.push_back(content_item(c, ctx));
  }
}

// Is `lower` the next line of the notice `upper`, wrapped by the client to
// centred lines: both notices standing centred on the background, at the
// notice's line pitch, the upper line running full?
bool continues_notice(const PseudoItem& upper, const PseudoItem& lower, const ClusterContext& ctx) {
  if (upper.kind != U"system" || lower.kind != U"system" || ctx.image.empty()) return false;
  const IRect a = truncated_rect(rect_to_local(to_frect(upper.rect), ctx.origin));
  const IRect b = truncated_rect(rect_to_local(to_frect(lower.rect), ctx.origin));
  const double line_h = std::min(a.y2 - a.y1, b.y2 - b.y1);
  if (b.y1 - a.y2 > kNoticeLineGapShare * line_h || b.y1 < a.y1) return false;
  if ((b.x2 - b.x1) - (a.x2 - a.x1) > kNoticeLineWidthSlackShare * line_h) return false;
  return is_centred_row_on_background(ctx.image, a) && is_centred_row_on_background(ctx.image, b);
}

// The notices of `items` from `first` on, their wrapped lines joined into one.
void join_wrapped_notice_lines(Items& items, std::size_t first, const ClusterContext& ctx) {
  Items out(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
  for (std::size_t i = first; i < items.size(); ++i) {
    if (out.size() > first && continues_notice(out.back(), items[i], ctx)) {
      PseudoItem& notice = out.back();
      notice.name = notice.name + items[i].name;
      notice.rect = {std::min(notice.rect.x1, items[i].rect.x1), notice.rect.y1,
                     std::max(notice.rect.x2, items[i].rect.x2), items[i].rect.y2};
      continue;
    }
    out.push_back(items[i]);
  }
  items = std::move(out);
}

IRect union_rect(IRect a, IRect b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// Does a band of the chat background part `line` from the lines above it,
// one no bubble's fill frames (a quote panel drawn close to the background
// is no such band)?  The band is looked for across the upper lines'
// columns, since the lower line may share none of them (a voice bubble and
// the transcript under it).
bool background_parts_from_above(const cv::Mat& image, IRect above, IRect line) {
  const IRect under_above{above.x1, line.y1, above.x2, line.y2};
  return background_band_parts(image, above, under_above) &&
         !background_rows_framed_by_a_bubble(image, union_rect(above, line));
}

// The cluster's lines (in their top-down order) cut where a band of the
// chat background parts a line from the lines above it: the lines of two
// bubbles stacked close (a voice bubble and its transcript, two short
// messages of one speaker) stand within the merge gap, and no text rule
// knows where one bubble ends.  Without a screenshot, or outside an
// analysis, the cluster stays whole.
Clusters parted_by_background(const Boxes& cluster, const cv::Mat& image) {
  if (image.empty() || cluster.size() < 2 || !page_look().measured) return {cluster};
  Clusters parts{{cluster.front()}};
  IRect above = box_pixels(cluster.front());
  for (std::size_t i = 1; i < cluster.size(); ++i) {
    const IRect line = box_pixels(cluster[i]);
    if (background_parts_from_above(image, above, line)) {
      parts.emplace_back();
      above = line;
    } else {
      above = union_rect(above, line);
    }
    parts.back().push_back(cluster[i]);
  }
  return parts;
}

IRect lines_rect(const Boxes& lines) {
  IRect r = box_pixels(lines.front());
  for (const OcrBox& b : lines) r = union_rect(r, box_pixels(b));
  return r;
}

bool share_columns(IRect a, IRect b) { return std::min(a.x2, b.x2) > std::max(a.x1, b.x1); }

// The line of `lines` nearest the `other` lines in the columns they share:
// the lowest (`lowest`) or the top one whose columns overlap theirs, so
// that a glyph read beside the bubble (an avatar tile's letter) is left
// out; nullopt when none overlaps.
std::optional<IRect> facing_line(const Boxes& lines, IRect other, bool lowest) {
  std::optional<IRect> best;
  for (const OcrBox& b : lines) {
    const IRect r = box_pixels(b);
    if (!share_columns(r, other)) continue;
    if (!best || (lowest ? r.y2 > best->y2 : r.y1 < best->y1)) best = r;
  }
  return best;
}

// Does the line `upper`, on no message fill of its own, stand on a panel
// that the bubble of the message line `lower` frames: that bubble runs up
// past the upper line, every row of the chat background's colour between
// them framed by its fill (a quote block whose panel the client draws in
// the background's grey, over its reply; see
// rect_within_one_message_bubble)?  A nickname row, a time or a notice
// over a bubble stands above its top.
bool on_a_panel_the_bubble_frames(const cv::Mat& image, IRect upper, IRect lower) {
  return !sits_on_message_fill(image, upper) && rect_within_one_message_bubble(image, union_rect(upper, lower));
}

// How the lines of `upper` and the lines of `lower` under it stand: apart,
// on one bubble's fill, told on the two lines that face each other (see
// lines_share_one_bubble), or the upper cluster's lowest line on a quote
// panel inside the bubble of the lower cluster's lowest line in its columns
// (the reply under the quoted text, which the panel's grey may have parted
// from the author line over it).
enum class Facing { apart, one_fill, panel_over_reply };

struct FacingLines {
  Facing how = Facing::apart;
  IRect reply;  // the lower cluster's lowest line under the quote panel
};

FacingLines how_lines_face(const Boxes& upper, const Boxes& lower, const cv::Mat& image) {
  const std::optional<IRect> above = facing_line(upper, lines_rect(lower), true);
  if (!above) return {};
  const std::optional<IRect> below = facing_line(lower, *above, false);
  if (!below) return {};
  if (lines_share_one_bubble(image, *above, *below)) return {Facing::one_fill, *below};
  const std::optional<IRect> reply = facing_line(lower, *above, true);
  if (reply && on_a_panel_the_bubble_frames(image, *above, *reply)) return {Facing::panel_over_reply, *reply};
  return {};
}

// Does a line of the upper cluster stand above the bubble of the reply
// line `reply`, in its columns (a nickname row or a time drawn close over
// the bubble, which the gap between lines left in the quote's cluster)?  A
// line beside the bubble (an avatar tile's letter) does not.
bool line_over_the_bubble(const Boxes& upper, IRect reply, const cv::Mat& image) {
  return std::any_of(upper.begin(), upper.end(), [&](const OcrBox& b) {
    const IRect r = box_pixels(b);
    return share_columns(r, reply) && !rect_within_one_message_bubble(image, union_rect(r, reply));
  });
}

// The message clusters (top-down) with each one joined to the one above it
// where both stand on one bubble and no band of the chat background parts
// them: the text rules and the gap between lines cut a message whose
// sender broke it with a blank line or a short head line ("通知", "各位："),
// or a quote block from its reply, where the pixels show one bubble.  A
// quote's cluster that holds a line over the bubble (a nickname row) is
// left to the passes that read the sender's rows.  Without a screenshot,
// or outside an analysis, the clusters stay as they are.
Clusters joined_on_one_bubble(Clusters clusters, const cv::Mat& image) {
  if (image.empty() || !page_look().measured) return clusters;
  Clusters out;
  for (Boxes& cluster : clusters) {
    const FacingLines facing = !out.empty() && !cluster.empty() && !out.back().empty()
                                   ? how_lines_face(out.back(), cluster, image)
                                   : FacingLines{};
    const bool joined = facing.how == Facing::one_fill ||
                        (facing.how == Facing::panel_over_reply && !line_over_the_bubble(out.back(), facing.reply, image));
    if (!joined) {
      out.push_back(std::move(cluster));
      continue;
    }
    out.back().insert(out.back().end(), cluster.begin(), cluster.end());
  }
  return out;
}

}  // namespace

void append_column_cluster_items(const Boxes& col_boxes, const ClusterContext& ctx, Items& items) {
  const double ceiling = std::max(kMergeGapCeiling, page_look().px(kMergeGapCeilingAt100));
  const double merge_gap = std::min(estimate_merge_gap(col_boxes, kMergeGapFallback), ceiling);
  const std::size_t first = items.size();
  Clusters messages;
  for (const Boxes& cluster : cluster_by_y(col_boxes, merge_gap))
    for (const Boxes& part : parted_by_background(cluster, ctx.image))
      for (Boxes& sub : split_cluster_for_messages(part)) messages.push_back(std::move(sub));
  for (const Boxes& sub : joined_on_one_bubble(std::move(messages), ctx.image))
    add_cluster_item(sub, col_boxes, ctx, items);
  join_wrapped_notice_lines(items, first, ctx);
}

}  // namespace kx::chatlens
