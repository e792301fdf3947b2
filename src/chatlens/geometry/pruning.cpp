/*
 * Filters items by height in three independent passes, each built on a yes-or-no test of one item,
 * and changes no item that it keeps. The absurd-rect and phantom passes derive their caps from the
 * screenshot's height, while the oversized-text pass uses a fixed limit that the pixels can
 * overrule. Each pass has a slot form that does the work and an item form that materialises its
 * result.
 */
#include "chatlens/geometry/pruning.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kOversizedTextHeight = 180;
constexpr double kOneBubbleRowShare = 0.95;  // of an item's rows whose left end lies on one bubble fill

int item_h(const PseudoItem& it) { return it.rect.y2 - it.rect.y1; }
int item_w(const PseudoItem& it) { return it.rect.x2 - it.rect.x1; }

// The kind "media" is not in this list, so a tall item of that kind still goes through the
// oversized-text test.
bool is_row_or_media_kind(TextView kind) {
  return kind == U"time" || kind == U"system" || kind == U"image" || kind == U"video" || kind == U"sender";
}

bool is_oversized_text(const PseudoItem& it) {
  // A height of exactly 180 px stays; at 181 the name and class decide.
  if (is_row_or_media_kind(it.kind) || it.side == U"right" || item_h(it) <= kOversizedTextHeight) return false;
  return is_noise_message_item(it, {}) || it.class_name == kTextItemClass;
}

bool rows_sit_on_one_bubble(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  // Without a screenshot nothing can vouch for a tall text, so each oversized one is dropped.
  if (image.empty()) return false;
  const IRect local = item_local_rect(it, origin);
  const std::optional<TextBubble> bubble = bubble_around_text(image, local);
  // Either sign is enough. With 192 of 200 rows on the fill the share is 0.96 and the item stays;
  // with 180 it is 0.90 and the second test decides.
  return (bubble && bubble->row_share >= kOneBubbleRowShare) || rect_within_one_message_bubble(image, local);
}

// A text message with a real name: a long one is a genuine long message,
// not a block that swallowed several.
bool is_real_text_message(const PseudoItem& it) {
  // An item without a kind counts as a message.
  if (!(it.kind == U"message" || it.kind.empty())) return false;
  if (is_placeholder_name(it.name) || looks_media_name(stripped_name(it))) return false;
  return !is_noise_message_item(it, {});
}

// Both caps are worked out once per pass, before the items are walked.
struct HeightCaps {
  int message;
  int media;
  explicit HeightCaps(int img_h) : message(max_message_blob_height(img_h)), media(max_chat_image_height(img_h)) {}
};

bool has_sane_rect(const PseudoItem& it, const HeightCaps& caps) {
  // An inverted rect has a negative size and is dropped here as well.
  if (item_h(it) <= 0 || item_w(it) <= 0) return false;
  // A real text message shares the picture cap, so a long one is not measured by the cap for
  // nameless blocks. An item exactly as high as its cap stays.
  const bool picture_cap = is_media_kind(it.kind) || is_real_text_message(it);
  return item_h(it) <= (picture_cap ? caps.media : caps.message);
}

bool is_phantom_media(const PseudoItem& it, const HeightCaps& caps) {
  if (!is_picture_or_video_kind(it.kind)) return false;
  // The height must exceed both caps, whichever is the larger.
  if (item_h(it) <= std::max(caps.media, caps.message)) return false;
  const Text name = stripped_name(it);
  // A video named "视频 0:27" is dropped although it contains "视频", since a bare duration says
  // nothing more. Otherwise either of the two words saves it, and an empty name does not.
  if (it.kind == U"video")
    return is_phantom_duration_video(name) || (!py::contains(name, U"视频") && !py::contains(name, U"下载"));
  // The whole name must match, so a picture whose name carries further text stays.
  return name == U"图片" || name == U"[图片]";
}

}  // namespace

ItemSlots prune_oversized_text_items_slots(const Items& items, const cv::Mat& image, FPoint origin) {
  return kept_item_slots(items, [&](const PseudoItem& it) {
    return !is_oversized_text(it) || rows_sit_on_one_bubble(it, image, origin);
  });
}

Items prune_oversized_text_items(const Items& items, const cv::Mat& image, FPoint origin) {
  return materialize_slots(prune_oversized_text_items_slots(items, image, origin), items);
}

ItemSlots prune_absurd_item_rects_slots(const Items& items, int img_h) {
  const HeightCaps caps(img_h);
  return kept_item_slots(items, [&](const PseudoItem& it) { return has_sane_rect(it, caps); });
}

Items prune_absurd_item_rects(const Items& items, int img_h) {
  return materialize_slots(prune_absurd_item_rects_slots(items, img_h), items);
}

ItemSlots prune_phantom_media_items_slots(const Items& items, int img_h) {
  const HeightCaps caps(img_h);
  return kept_item_slots(items, [&](const PseudoItem& it) { return !is_phantom_media(it, caps); });
}

Items prune_phantom_media_items(const Items& items, int img_h) {
  return materialize_slots(prune_phantom_media_items_slots(items, img_h), items);
}

bool is_phantom_duration_video(TextView name) {
  // "视频 0:27" and "视频 12:05" match. "视频0:27" fails for lack of white space, and "视频 1:02:03"
  // because nothing but white space may follow the seconds.
  static const py::Regex kPhantomVideo(U"^视频\\s+\\d{1,2}:\\d{2}\\s*$");
  return kPhantomVideo.matches(py::strip(name));
}

}  // namespace kx::chatlens
