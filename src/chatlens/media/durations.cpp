#include "chatlens/media/durations.hpp"

#include <cmath>
#include <optional>
#include <set>

#include "chatlens/core/page_look.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// Margins round a thumbnail within which its badge is looked for, px at
// 100 % (scaled by the measured look; a rule asked on its own keeps them).
constexpr int kOnBlockMargin = 6;
constexpr double kCornerReachLeft = 48, kCornerReachUp = 36, kCornerReachRight = 10, kCornerReachDown = 8;
constexpr double kCornerMaxLeftOfBlock = 20;
constexpr double kBesideUp = 8, kBesideDown = 12, kBesideLeft = 24, kBesideRight = 12;
constexpr double kBadgeLeft = 12, kBadgeRight = 16, kBadgeUp = 8, kBadgeDown = 12;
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
double px(double at_100) { return page_look().px(at_100); }

bool on_block_or_corner(const Centre& c, const IRect& m) {
  const double margin = px(kOnBlockMargin);
  const double mx1 = m.x1 - margin, my1 = m.y1 - margin, mx2 = m.x2 + margin, my2 = m.y2 + margin;
  if (mx1 <= c.x && c.x <= mx2 && my1 <= c.y && c.y <= my2) return true;
  return mx2 - px(kCornerReachLeft) <= c.x && c.x <= mx2 + px(kCornerReachRight) &&
         my2 - px(kCornerReachUp) <= c.y && c.y <= my2 + px(kCornerReachDown) && c.x >= mx1 - px(kCornerMaxLeftOfBlock);
}

bool beside_block(const Centre& c, const IRect& m) {
  const double margin = px(kOnBlockMargin);
  const double mx1 = m.x1 - margin, my1 = m.y1 - margin, mx2 = m.x2 + margin, my2 = m.y2 + margin;
  return my1 - px(kBesideUp) <= c.y && c.y <= my2 + px(kBesideDown) && mx1 - px(kBesideLeft) <= c.x &&
         c.x <= mx2 + px(kBesideRight);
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
    if (!(m.x1 - px(kBadgeLeft) <= d.x && d.x <= m.x2 + px(kBadgeRight) && m.y1 - px(kBadgeUp) <= d.y &&
          d.y <= m.y2 + px(kBadgeDown)))
      continue;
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
