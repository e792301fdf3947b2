// A quoted picture and the reply under it, cut apart by the block detector.
#include "chatlens/quotes/bar_detector.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/play_icon_gate.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr int kPairMinGap = -8;
constexpr int kPairMaxGap = 32;

bool is_picture_kind(TextView kind) { return kind == U"image" || kind == U"video" || kind == U"media"; }

bool could_pair(const PseudoItem& p, const PseudoItem& t) {
  if (p.side != U"left" || !is_picture_kind(p.kind)) return false;
  if (t.side != U"left" || t.kind != U"message") return false;
  const int gap = t.rect.y1 - p.rect.y2;
  return gap >= kPairMinGap && gap <= kPairMaxGap;
}

PseudoItem merged_pair(const PseudoItem& p, const PseudoItem& t, IRect u) {
  PseudoItem out;
  out.extras = p.extras;
  out.extras.update(t.extras);
  py::Text sender = py::strip(out.extras.get_text("sender"));
  if (sender.empty()) sender = p.extras.get_text("sender");
  if (sender.empty()) sender = t.extras.get_text("sender");
  if (!sender.empty()) out.extras.set("sender", sender);
  out.extras.set("quote_bar", true);

  py::Text picture_text = py::strip(p.name);
  if (picture_text.empty()) picture_text = U"图片";
  const py::Text text = py::strip(t.name);
  py::Text name = picture_text;
  if (!text.empty() && text != picture_text) name += U" " + text;
  out.name = py::strip(name) + U" ";
  out.class_name = U"Vodizu::ChatTextItemView";
  out.aid = py::Text(k::BUBBLE_AID);
  out.side = U"left";
  out.rect = u;
  out.selected = false;
  out.kind = U"message";
  return out;
}

// A video whose play mark shows is a thumbnail of its own, not a quoted
// picture: a bar its frame draws (a page's margin) is no quote's.
bool shows_own_play_mark(const PseudoItem& p, const cv::Mat& image_bgr, FPoint origin) {
  return p.kind == U"video" && shows_video_play_icon(image_bgr, to_frect(screen_to_local_rect(p.rect, origin)));
}

}  // namespace

Items merge_quote_bar_image_text_pairs(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  if (image_bgr.empty() || items.size() < 2) return items;
  QuoteBarScanner scanner(image_bgr);
  Items out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& p = items[i];
    // A quoted picture shares its reply's bubble: a band of the chat
    // background that no fill frames parts a picture from the message
    // under it, whatever bar the picture's own content seems to draw.
    if (i + 1 < items.size() && could_pair(p, items[i + 1]) && !shows_own_play_mark(p, image_bgr, origin) &&
        !band_parts_two_bubbles(image_bgr, p, items[i + 1], origin)) {
      const PseudoItem& t = items[i + 1];
      const IRect u = union_item_rects({p, t});
      if (scanner.detect(screen_to_local_rect(u, origin))) {
        out.push_back(merged_pair(p, t, u));
        ++i;
        continue;
      }
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace kx::chatlens
