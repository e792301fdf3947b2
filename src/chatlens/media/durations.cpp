#include "chatlens/media/durations.hpp"

#include <cmath>
#include <optional>
#include <set>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr int kOnBlockMargin = 6;
constexpr double kBesideBlockMaxShare = 0.82;  // badges beside a block are judged left of this
constexpr double kLeftDurationMaxShare = 0.78;
constexpr double kNoScore = 9999.0;
constexpr double kCornerXWeight = 0.15;

struct Centre {
  double x, y;
};

Centre centre_of(const IRect& r) { return {(r.x1 + r.x2) * 0.5, (r.y1 + r.y2) * 0.5}; }

bool is_duration_name(const PseudoItem& it) { return is_media_duration_text(stripped_name(it)); }

// The centre lies on the block (widened by 6 px) or in its bottom-right
// corner zone, where the badge is drawn.
bool on_block_or_corner(const Centre& c, const IRect& m) {
  const double mx1 = m.x1 - kOnBlockMargin, my1 = m.y1 - kOnBlockMargin;
  const double mx2 = m.x2 + kOnBlockMargin, my2 = m.y2 + kOnBlockMargin;
  if (mx1 <= c.x && c.x <= mx2 && my1 <= c.y && c.y <= my2) return true;
  return mx2 - 48 <= c.x && c.x <= mx2 + 10 && my2 - 36 <= c.y && c.y <= my2 + 8 && c.x >= mx1 - 20;
}

bool beside_block(const Centre& c, const IRect& m) {
  const double mx1 = m.x1 - kOnBlockMargin, my1 = m.y1 - kOnBlockMargin;
  const double mx2 = m.x2 + kOnBlockMargin, my2 = m.y2 + kOnBlockMargin;
  return my1 - 8 <= c.y && c.y <= my2 + 12 && mx1 - 24 <= c.x && c.x <= mx2 + 12;
}

bool is_overlay_duration(const PseudoItem& it, const std::vector<IRect>& media, double img_w, FPoint origin) {
  if (!is_duration_name(it)) return false;
  const Centre c = centre_of(it.rect);
  for (const IRect& m : media)
    if (on_block_or_corner(c, m)) return true;
  const double local_cx = c.x - std::trunc(origin.x);
  if (img_w <= 0 || local_cx >= img_w * kBesideBlockMaxShare) return false;
  for (const IRect& m : media)
    if (beside_block(c, m)) return true;
  return false;
}

// The thumbnail whose bottom-right corner lies nearest the badge centre,
// among those whose rect (widened) holds it.
std::optional<std::size_t> thumbnail_for_badge(const Items& out, std::size_t di, const std::set<std::size_t>& dropped) {
  const Centre d = centre_of(out[di].rect);
  std::optional<std::size_t> best;
  double best_score = kNoScore;
  for (std::size_t mi = 0; mi < out.size(); ++mi) {
    if (mi == di || dropped.count(mi) || !is_media_item(out[mi])) continue;
    const IRect& m = out[mi].rect;
    if (!(m.x1 - 12 <= d.x && d.x <= m.x2 + 16 && m.y1 - 8 <= d.y && d.y <= m.y2 + 12)) continue;
    const double score = std::abs(d.y - m.y2) + kCornerXWeight * std::abs(d.x - m.x2);
    if (score < best_score) {
      best = mi;
      best_score = score;
    }
  }
  return best;
}

// Time rows and notices are never taken for a stray badge: a centred
// "12:30" with no thumbnail near it is a real time row.
bool may_drop_unattached(const PseudoItem& it) { return !kind_is_any(it, {U"time", U"system"}); }

}  // namespace

Items prune_media_overlay_durations(const Items& items, double img_w, FPoint origin) {
  std::vector<IRect> media;
  for (const auto& it : items)
    if (is_picture_or_video(it)) media.push_back(it.rect);
  if (media.empty()) return items;
  Items out;
  for (const auto& it : items)
    if (!is_overlay_duration(it, media, img_w, origin)) out.push_back(it);
  return out;
}

bool is_left_media_duration(const PseudoItem& it, double img_w, FPoint origin) {
  if (!is_duration_name(it)) return false;
  return centre_of(it.rect).x - std::trunc(origin.x) < img_w * kLeftDurationMaxShare;
}

Items attach_video_durations_and_reclassify(const Items& items, double img_w, FPoint origin) {
  if (img_w <= 0) return items;
  Items out = items;
  std::set<std::size_t> dropped;
  for (std::size_t di = 0; di < out.size(); ++di) {
    if (dropped.count(di) || !is_left_media_duration(out[di], img_w, origin)) continue;
    const auto best = thumbnail_for_badge(out, di, dropped);
    if (best) {
      out[*best] = video_item_from(out[*best], stripped_name(out[di]));
      dropped.insert(di);
    } else if (may_drop_unattached(out[di])) {
      dropped.insert(di);
    }
  }
  return without_positions(out, dropped);
}

}  // namespace kx::chatlens
