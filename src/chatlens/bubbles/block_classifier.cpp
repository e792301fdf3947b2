#include "chatlens/bubbles/block_classifier.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/bubbles/block_drawing.hpp"
#include "chatlens/bubbles/count_badge.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/geometry/file_messages.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/pixels/play_icon.hpp"
#include "chatlens/pixels/sheet_padding.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/senders/apply_sender.hpp"
#include "chatlens/geometry/picture_tests.hpp"
#include "chatlens/pixels/play_icon_gate.hpp"
#include "chatlens/names/transfer_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/quotes/bar_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr double kBadgeMaxShare = 0.35;   // a badge line is at most this share of the block
constexpr int kMinBadgedLines = 2;        // a badge must leave at least this many lines
constexpr int kBubbleCoreMinHeight = 36;
constexpr int kFallbackImageHeight = 400;

constexpr int kNoticeMaxHeight = 90;
constexpr double kNoticeMaxStd = 35.0;
constexpr int kMergedCardsMinSignals = 2;

constexpr double kPlayIconMinStd = 18.0;
constexpr int kPlayIconMinHeight = 56;
constexpr int kPlayIconMinWidth = 44;
constexpr int kVideoMinHeight = 80;
constexpr std::size_t kVideoLabelMaxChars = 10;  // "视频 0:15", "[视频]": a label, not a message
constexpr std::size_t kStrayMarkMaxChars = 1;    // a lone glyph read off a thumbnail's texture

constexpr int kTexturedMinHeight = 80;
constexpr int kTexturedMinWidth = 70;
constexpr double kTexturedMinStd = 25.0;
constexpr double kTexturedMaxDensity = 0.22;
constexpr int kUprightMinHeight = 70;
constexpr int kUprightMinWidth = 48;
constexpr double kUprightHeightShare = 0.85;
constexpr double kUprightMinStd = 22.0;
constexpr int kWideBarMinWidth = 80;
constexpr int kWideBarMinHeight = 28;
constexpr int kWideBarMaxHeight = 120;
constexpr double kWideBarMinRatio = 1.6;
constexpr long kPictureMaxChars = 16;
constexpr double kPictureMaxDensity = 0.15;

constexpr double kSomeOwnFillShare = 0.1;   // of a block's pixels: an own bubble's fill shows in it
constexpr double kTextlessPictureMinStd = 28.0;
constexpr double kPhotoMaxFlatShare = 0.5;  // of the pixels round a photo's caption near its leading colours
constexpr int kTextlessPictureMinHeight = 100;
constexpr int kTextlessNoticeMaxHeight = 50;

// A picture holding print (a page, a table, a phone's chat screen, shrunk
// with the thumbnail): several lines of CJK glyphs whose ink stands well
// lower than a line of message text.  The client draws every text bubble's
// lines in its one body font.
constexpr int kMinPrintLines = 3;
constexpr double kSmallPrintShare = 0.85;  // of the body's glyph height

constexpr TextView kUnknownName = U"[未知消息]";
constexpr TextView kPictureName = U"图片";
constexpr TextView kVideoName = U"视频";

const py::Regex& chat_history_of() {
  static const py::Regex re(UR"(.{0,8}的聊天记录)");
  return re;
}
const py::Regex& download_counter() {
  static const py::Regex re(UR"(^下载\s*\d)");
  return re;
}
const py::Regex& bracketed_number() {
  static const py::Regex re(UR"(\[\d+\])");
  return re;
}

// What the tests read of one block, each value worked out once.
struct Block {
  IRect rect;
  Boxes core;
  std::optional<int> badge;
  Text text;
  int w = 0, h = 0;
  double std_dev = 0.0;
  Text side;
  const cv::Mat* bgr = nullptr;
  int img_w = 0;

  bool has_image() const { return !bgr->empty(); }
  DynMap count_extras() const {
    DynMap extras;
    if (badge) extras.set("count", *badge);
    return extras;
  }
  Text badge_suffix() const { return badge ? U" [" + py::from_int(*badge) + U"]" : Text(); }
};

bool small_badge_line(const OcrBox& b, IRect rect) {
  return k::BADGE_NUM_RE.match(py::strip(b.text)).has_value() &&
         b.w() <= kBadgeMaxShare * std::max(1, rect.x2 - rect.x1) &&
         b.h() <= kBadgeMaxShare * std::max(1, rect.y2 - rect.y1);
}

// The count badge and the lines that carry the content.
void read_core_lines(Block& blk, const Boxes& ocr_boxes) {
  blk.badge = ocr_boxes.empty() ? std::nullopt : extract_count_badge(ocr_boxes, FRect{static_cast<double>(blk.rect.x1), static_cast<double>(blk.rect.y1), static_cast<double>(blk.rect.x2), static_cast<double>(blk.rect.y2)});
  for (const OcrBox& b : ocr_boxes)
    if (!blk.badge || !small_badge_line(b, blk.rect)) blk.core.push_back(b);
  if (blk.badge && static_cast<int>(blk.core.size()) < kMinBadgedLines) {
    blk.core = ocr_boxes;
    blk.badge.reset();
  }
  if (!blk.core.empty() && std::max(0, blk.rect.y2 - blk.rect.y1) >= kBubbleCoreMinHeight) {
    Boxes inner = ocr_inside_bubble_core(ocr_boxes, blk.rect);
    if (!inner.empty() && !py::strip(join_cluster_text(inner)).empty()) blk.core = std::move(inner);
  }
}

Block read_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w) {
  Block blk;
  blk.rect = rect;
  blk.bgr = &bgr;
  blk.img_w = img_w;
  read_core_lines(blk, ocr_boxes);
  blk.text = blk.core.empty() ? Text() : join_cluster_text(blk.core);
  blk.w = rect.x2 - rect.x1;
  blk.h = rect.y2 - rect.y1;
  if (!bgr.empty()) blk.std_dev = patch_stats(bgr, rect.x1, rect.y1, rect.x2, rect.y2).at("std");
  blk.side = layout_side_from_local(rect.x1, rect.x2, img_w, U"message");
  return blk;
}

PseudoItem bubble_item(const Block& blk, TextView kind, TextView class_name, Text name, DynMap extras = {}) {
  PseudoItem it;
  it.name = std::move(name);
  it.class_name = Text(class_name);
  it.aid = Text(k::BUBBLE_AID);
  it.side = blk.side;
  it.kind = Text(kind);
  it.extras = std::move(extras);
  return it;
}

PseudoItem plain_row_item(TextView kind, Text name, TextView side, DynMap extras = {}) {
  PseudoItem it;
  it.name = std::move(name);
  it.class_name = Text(kChatItemClass);
  it.side = Text(side);
  it.kind = Text(kind);
  it.extras = std::move(extras);
  return it;
}

// T1 to T6: what the text alone decides.
bool is_time_block(const Block& blk) {
  if (blk.text.empty()) return false;
  return k::DATE_TIME_RE.match(py::replace(blk.text, U" ", U"")).has_value() || is_time_text(blk.text);
}
// A flat centred block whose text is a time row's wider form ("上午 9:05").
bool is_time_row_block(const Block& blk) {
  return blk.side == U"center" && blk.std_dev < kNoticeMaxStd && reads_as_time_row_text(blk.text);
}
bool is_notice_block(const Block& blk) {
  if (is_system_text(blk.text)) return true;
  return blk.side == U"center" && !blk.text.empty() && blk.h < kNoticeMaxHeight && blk.std_dev < kNoticeMaxStd;
}

struct VideoMeasures {
  bool hint = false;
  Text duration;
};

VideoMeasures video_measures(const Block& blk) {
  VideoMeasures vm;
  vm.hint = !blk.text.empty() && (py::contains(blk.text, U"视频") || py::contains(blk.text, U"下载"));
  for (const OcrBox& b : blk.core) {
    const Text t = py::strip(b.text);
    if (download_counter().match(t)) {
      vm.duration = t;
      vm.hint = true;
      break;
    }
    if (is_media_duration_text(t)) vm.duration = media_duration_form(t);
  }
  return vm;
}

double text_density(const Block& blk) {
  double area = 0.0;
  for (const OcrBox& b : blk.core) area += std::max(1.0, b.w() * b.h());
  return area / std::max(1.0, static_cast<double>(blk.w) * blk.h);
}

// Is this line one a video thumbnail shows: its duration or download
// counter, a short video label, a count badge or a stray glyph?
bool is_video_label_line(const OcrBox& b) {
  const Text t = py::strip(b.text);
  return t.size() <= kStrayMarkMaxChars || is_media_duration_text(t) || download_counter().match(t) ||
         k::BADGE_NUM_RE.fullmatch(t) || (py::contains(t, kVideoName) && t.size() <= kVideoLabelMaxChars);
}

// Does the block carry message text?  A text bubble, a quote reply or a file
// card is never a video, whatever circle its glyphs or icon draw.
bool carries_message_text(const Block& blk) {
  return std::any_of(blk.core.begin(), blk.core.end(), [](const OcrBox& b) { return !is_video_label_line(b); });
}

bool shows_bubble_fill(const Block& blk) {
  return blk.has_image() &&
         (ocr_rows_sit_on_flat_fill(*blk.bgr, blk.rect, blk.core) || shows_bubble_fill(*blk.bgr, blk.rect, blk.core));
}

// A short line naming a video ("给你看个视频") on a bubble's fill is a text
// bubble: where the screenshot shows the fill, the word is no video's label.
bool hint_is_bubble_text(const Block& blk, const VideoMeasures& vm) {
  return vm.duration.empty() && shows_bubble_fill(blk);
}

// T9: the play mark is read only when the text gives no hint.
bool is_video_block(const Block& blk, const VideoMeasures& vm, int signals, int max_h) {
  if (blk.h > max_h || signals != 0 || carries_message_text(blk)) return false;
  if (vm.hint) return !hint_is_bubble_text(blk, vm);
  if (blk.h < kVideoMinHeight) return false;
  if (!blk.has_image() || signals != 0) return false;
  if (blk.std_dev < kPlayIconMinStd || blk.h < kPlayIconMinHeight || blk.w < kPlayIconMinWidth) return false;
  // A bubble's short reply ("哦") whose glyph draws a ring is no play mark.
  if (any_line_on_message_fill(*blk.bgr, blk.core)) return false;
  return shows_video_play_icon(*blk.bgr, FRect{static_cast<double>(blk.rect.x1), static_cast<double>(blk.rect.y1),
                                               static_cast<double>(blk.rect.x2), static_cast<double>(blk.rect.y2)});
}

Text video_name(const Block& blk, const VideoMeasures& vm) {
  Text name;
  if (!blk.text.empty() && py::contains(blk.text, kVideoName)) {
    name = blk.text;
  } else if (vm.hint) {
    if (py::contains(vm.duration, kVideoName)) name = vm.duration;
    else if (!vm.duration.empty()) name = Text(kVideoName) + U" " + vm.duration;
    else name = blk.text;
  } else {
    name = Text(kVideoName);
  }
  return name + blk.badge_suffix();
}

bool is_picture_word(TextView text) { return text == U"图片" || text == U"[图片]"; }

// Does the block's texture or shape make it a picture?  Text on a flat
// fill is a bubble's (text, voice), however its glyphs raise the texture.
bool looks_pictorial(const Block& blk, double density) {
  if (shows_bubble_fill(blk)) return false;
  if (rect_looks_like_chat_image(blk.rect, blk.core, *blk.bgr)) return true;
  if (blk.h >= kTexturedMinHeight && blk.w >= kTexturedMinWidth && blk.std_dev >= kTexturedMinStd &&
      density < kTexturedMaxDensity)
    return true;
  return blk.h >= kUprightMinHeight && blk.w >= kUprightMinWidth && blk.h >= blk.w * kUprightHeightShare &&
         blk.std_dev >= kUprightMinStd;
}

// Does the block show some of the `fill`'s pixels (a share of its pixels)?
bool shows_some_fill(const Block& blk, Fill fill) {
  const cv::Rect r = cv::Rect(blk.rect.x1, blk.rect.y1, blk.w, blk.h) & cv::Rect(0, 0, blk.bgr->cols, blk.bgr->rows);
  if (r.area() <= 0) return false;
  return cv::countNonZero(fill_mask((*blk.bgr)(r), fill, page_look())) >= kSomeOwnFillShare * r.area();
}

// Does the block show some of the own bubbles' fill?
bool shows_some_own_fill(const Block& blk) { return page_look().own_fill && shows_some_fill(blk, Fill::kOwn); }

// Does the block show some of a bubble's fill, own or received (the client's
// usual fills where the look measured none)?
bool shows_some_bubble_fill(const Block& blk) {
  return shows_some_fill(blk, Fill::kOwn) || shows_some_fill(blk, Fill::kReceived);
}

// A quote reply's bubble or its panel, whatever thumbnail the panel holds.
// Within an analysis, a block the engine read no line of and that shows no
// own bubble's fill is no quote, whatever rule of a page or a table draws a
// bar in it.
bool holds_quote_reply(const Block& blk) {
  if (!blk.has_image()) return false;
  if (page_look().measured && blk.core.empty() && !shows_some_own_fill(blk)) return false;
  return rect_holds_quote_part(*blk.bgr, blk.rect, blk.core);
}

// Within an analysis, a block that the engine read nothing on, with a
// picture's spread and no bubble's fill around ink: a low or wide photo, a
// page's strip, however low or wide; no text bubble (whose line the engine
// reads), file card or quote.  On its own a block keeps its shape's answer.
bool is_textless_picture(const Block& blk) {
  return page_look().measured && blk.has_image() && blk.core.empty() && blk.std_dev >= kTextlessPictureMinStd &&
         !shows_bubble_fill(blk) && !holds_quote_reply(blk);
}

// Are the block's pixels round its lines a photo's texture: few of them
// near its leading colours, where a bubble's stay on its fill even where the
// engine's boxes leave some of the glyphs' ink out?
bool shows_photo_texture_round_lines(const Block& blk) {
  std::vector<IRect> lines;
  for (const OcrBox& b : blk.core) lines.push_back(box_pixels(b));
  const double share = flat_fill_share(*blk.bgr, blk.rect, lines);
  return share >= 0.0 && share < kPhotoMaxFlatShare;
}

// Within an analysis, a block with a picture's spread whose lines do not sit
// on a bubble's fill, that shows next to no bubble fill at all and no rows
// of ink on a flat fill whatever the engine read: a photo with a caption or
// a meme's words, however low or wide the thumbnail.  A text bubble's lines
// sit on its fill, in whatever colour it is drawn.
bool is_lettered_picture(const Block& blk) {
  return page_look().measured && blk.has_image() && !blk.core.empty() && blk.std_dev >= kTextlessPictureMinStd &&
         shows_photo_texture_round_lines(blk) && !shows_bubble_fill(blk) && !shows_some_bubble_fill(blk) &&
         !ink_rows_sit_on_flat_fill(*blk.bgr, blk.rect) && !holds_quote_reply(blk);
}

bool holds_small_print(const Block& blk) { return holds_small_print(blk.rect, blk.core, *blk.bgr); }

// Within an analysis, a drawing far bigger than a glyph over the block's
// lines, which stand centred under it: a sticker or a card carrying a word,
// whatever fill its ground shows (no text bubble holds a figure; a quote's
// panel excepted).
bool shows_drawing_over_print(const Block& blk) {
  return blk.has_image() && shows_drawing_over_print(*blk.bgr, blk.rect, blk.core) && !holds_quote_reply(blk);
}

// Within an analysis, lines on a flat sheet in none of the chat's fills: a
// card or a screen's cut-out, no text bubble (a quote's panel excepted).
bool lies_on_foreign_sheet(const Block& blk) {
  return blk.has_image() && !blk.core.empty() && rows_sit_on_foreign_sheet(*blk.bgr, blk.rect, blk.core) &&
         !holds_quote_reply(blk);
}

// Within an analysis, lines on a light neutral sheet that do not stand at
// a bubble's padding from its edges: a note, a receipt or a cut-out of a
// page, no text bubble (a quote's panel excepted).
bool lies_on_unpadded_sheet(const Block& blk) {
  return blk.has_image() && !blk.core.empty() && lines_stand_off_bubble_padding(*blk.bgr, blk.rect, blk.core) &&
         !holds_quote_reply(blk);
}

bool is_picture_candidate(const Block& blk, double density) {
  if (is_textless_picture(blk) || is_lettered_picture(blk)) return true;
  if (is_text_line_bubble_shape(blk.w, blk.h)) return false;
  if (holds_quote_reply(blk)) return false;
  if (looks_pictorial(blk, density)) return true;
  return is_picture_word(blk.text) || py::strip(blk.text) == kPictureName;
}

// T10.
bool is_picture_block(const Block& blk, double density) {
  if (!is_picture_candidate(blk, density)) return false;
  const bool wide_bar = blk.w >= kWideBarMinWidth && blk.h >= kWideBarMinHeight && blk.h <= kWideBarMaxHeight &&
                        blk.w / std::max(1.0, static_cast<double>(blk.h)) >= kWideBarMinRatio;
  if (wide_bar && !is_textless_picture(blk)) return false;
  return blk.text.empty() || static_cast<long>(blk.text.size()) <= kPictureMaxChars ||
         is_picture_word(py::strip(blk.text)) || density < kPictureMaxDensity;
}

PseudoItem picture_item(const Block& blk) {
  return bubble_item(blk, U"image", kMediaClass, Text(kPictureName) + blk.badge_suffix(), blk.count_extras());
}

// T12.
PseudoItem remaining_item(const Block& blk) {
  if (!blk.text.empty()) {
    Text name = blk.text;
    if (blk.badge && !bracketed_number().search(blk.text)) name += blk.badge_suffix();
    PseudoItem it = bubble_item(blk, U"message", kTextClass, std::move(name), blk.count_extras());
    if (py::strip(it.name) == kUnknownName) return it;
    return apply_sender_to_item(it);
  }
  if (blk.std_dev >= kTextlessPictureMinStd && blk.h >= kTextlessPictureMinHeight && !shows_bubble_fill(blk) &&
      !holds_quote_reply(blk))
    return picture_item(blk);
  if (blk.h < kTextlessNoticeMaxHeight && blk.side == U"center")
    return plain_row_item(U"system", U"系统消息", U"center", blk.count_extras());
  return bubble_item(blk, U"unknown", kBubbleClass, Text(kUnknownName), blk.count_extras());
}

bool is_note_card(TextView text) {
  return py::startswith(text, U"笔记") && !py::contains(text, U"已收到") && !py::contains(text, U"采集成功");
}

}  // namespace

bool holds_small_print(IRect rect, const Boxes& lines, const cv::Mat& bgr) {
  const PageLook& look = page_look();
  if (!look.measured || look.glyph_h <= 0 || bgr.empty()) return false;
  std::vector<double> heights;
  for (const OcrBox& b : lines)
    if (count_cjk(b.text) > 0)
      if (const double h = line_glyph_height(bgr, b, look); h > 0) heights.push_back(h);
  if (static_cast<int>(heights.size()) < kMinPrintLines) return false;
  const double small = kSmallPrintShare * look.glyph_h;
  const bool body_line = *std::max_element(heights.begin(), heights.end()) > small;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  if (heights[heights.size() / 2] > small) return false;
  // A quote reply: its quoted lines stand low, its reply at the body's height.
  return !(body_line && rect_holds_quote_part(bgr, rect, lines));
}

PseudoItem picture_block_item(IRect rect, const cv::Mat& bgr, int img_w) {
  return picture_item(read_block(rect, {}, bgr, img_w));
}

PseudoItem classify_message_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w) {
  const Block blk = read_block(rect, ocr_boxes, bgr, img_w);
  const Text& text = blk.text;
  if (is_time_block(blk) || is_time_row_block(blk)) return plain_row_item(U"time", text, U"");
  if (is_notice_block(blk)) return plain_row_item(U"system", text, U"center");
  if (!text.empty() && looks_like_voice_text(text)) return bubble_item(blk, U"voice", kVoiceClass, text);
  if (reads_as_transfer(text, blk.has_image() ? *blk.bgr : cv::Mat(), blk.rect))
    return bubble_item(blk, U"transfer", kBubbleClass, text);
  if (is_note_card(text)) return bubble_item(blk, U"note", kNoteClass, text);
  if (!text.empty() && (looks_like_card_text(text) || chat_history_of().match(text)))
    return bubble_item(blk, U"card", kBubbleClass, text);

  const int signals = file_signal_count(blk.core);
  const int img_h = blk.has_image() ? bgr.rows : std::max(blk.h, kFallbackImageHeight);
  const int max_h = max_message_blob_height(img_h);
  if (signals >= kMergedCardsMinSignals && blk.h > max_h)
    return bubble_item(blk, U"unknown", kBubbleClass, Text(kUnknownName));
  if (looks_like_file_message(text, blk.core, blk.w, blk.h)) {
    PseudoItem it = file_message_item(text, k::BUBBLE_AID, blk.side);
    it.extras = blk.count_extras();
    return it;
  }
  const VideoMeasures vm = video_measures(blk);
  if (is_video_block(blk, vm, signals, max_h))
    return bubble_item(blk, U"video", kMediaClass, video_name(blk, vm), blk.count_extras());
  if (holds_small_print(blk) || lies_on_foreign_sheet(blk) || lies_on_unpadded_sheet(blk) ||
      shows_drawing_over_print(blk)) {
    // The print's numbers are the picture's, no count badge.
    DynMap extras;
    extras.set("detector", Text(kPrintedPictureDetector));
    return bubble_item(blk, U"image", kMediaClass, Text(kPictureName), std::move(extras));
  }
  if (is_picture_block(blk, text_density(blk))) return picture_item(blk);
  if (!text.empty() && looks_media_name(text) && !(blk.has_image() && sits_on_message_fill(*blk.bgr, blk.rect)))
    return bubble_item(blk, U"media", kMediaClass, text);
  return remaining_item(blk);
}

}  // namespace kx::chatlens
