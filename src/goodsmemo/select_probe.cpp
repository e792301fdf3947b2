// Measuring the select list: the visible photo thumbnails' lowest edge,
// number and highest edge, and the end and stagnation tests built on it.
#include <algorithm>
#include <set>
#include <tuple>

#include "goodsmemo/flow_settings.hpp"
#include "goodsmemo/select_picker.hpp"

namespace kx::goodsmemo {

namespace {

// Starting value for the minimum, above any real screen coordinate so the first thumbnail replaces
// it. It does not leave the probe, because a count of zero returns the empty probe instead.
constexpr int kNoTopYet = 1000000000;

// The stagnation rule on two readings, `missing` telling an absent one.
bool stagnant_rule(bool missing, bool equal, bool moved) {
  // Without two readings to compare, only the scroll's own report can decide. With both, the list
  // is stagnant if nothing moved or if the readings are equal despite a reported move.
  if (missing) return !moved;
  return !moved || equal;
}

}  // namespace

std::string probe_text(const Probe& p) {
  std::string text = "(";
  text += std::to_string(p.max_bottom);
  text += ", ";
  text += std::to_string(p.visible_count);
  text += ", ";
  text += std::to_string(p.min_top);
  text += ")";
  return text;
}

// Returns the all-zero probe, which empty() recognises, when the list is empty, the page header is
// absent or no thumbnail is visible. Bounds and thumbnails are taken from the same control list so
// that they describe the same scroll position.
Probe select_scroll_probe(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls) {
  const Controls list = controls ? *controls : get_controls_safe(env, hwnd, 3);
  if (list.empty() || !has_select_download_header(list)) return {};
  const BoundsArg bounds = bounds_given(get_select_content_y_bounds(env, hwnd, list));
  Probe p{0, 0, kNoTopYet};
  std::set<std::tuple<int, int, int, int>> seen;
  for (const ControlPtr& ctrl : list) {
    if (!ctrl || !is_photo_thumbnail_image(env, *ctrl, &list, bounds, true).first) continue;
    const IRect key = control_rect_key(*ctrl);
    // Thumbnails are told apart by rectangle, so two controls covering exactly the same area count
    // once.
    if (!seen.insert({key.x1, key.y1, key.x2, key.y2}).second) continue;
    ++p.visible_count;
    p.max_bottom = std::max(p.max_bottom, key.y2);
    p.min_top = std::min(p.min_top, key.y1);
  }
  if (p.visible_count == 0) return {};
  return p;
}

bool select_list_at_bottom(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls) {
  const Probe p = select_scroll_probe(env, hwnd, controls);
  // No visible thumbnail means that nothing was measured, which must not be taken for the end of
  // the list.
  if (p.visible_count <= 0) return false;
  const int footer_top = get_select_content_y_bounds(env, hwnd, controls ? *controls : get_controls_safe(env, hwnd, 3)).footer_top;
  // The lowest thumbnail has to reach the footer line less the margin: with a footer at 700 and a
  // margin of 20, a bottom edge of 680 is enough.
  return p.max_bottom >= footer_top - flow_settings().select_bottom_media_margin;
}

bool scroll_list_stagnant(const Probe& before, const Probe& after, bool moved) {
  return stagnant_rule(before.empty() || after.empty(), before == after, moved);
}

// Joins position and ticks, for example "b=600|n=6|t=100|footer=3+0", so a changed footer count
// alters the text even if the list stood still. Without a given list, the probe and the counts
// each read the tree for themselves.
std::string select_page_list_fingerprint(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls) {
  const Probe p = select_scroll_probe(env, hwnd, controls);
  const auto [photos, videos] = parse_selection_count_from_ui(env, hwnd, controls);
  return "b=" + std::to_string(p.max_bottom) + "|n=" + std::to_string(p.visible_count) + "|t=" +
         std::to_string(p.min_top) + "|footer=" + std::to_string(photos) + "+" + std::to_string(videos);
}

bool scroll_no_move_streak(const std::optional<std::string>& before, const std::optional<std::string>& after,
                           bool moved) {
  const bool missing = !before || before->empty() || !after || after->empty();
  // The missing test comes first because it keeps absent optionals from being dereferenced.
  return stagnant_rule(missing, !missing && *before == *after, moved);
}

int select_page_media_max_bottom(const Env& env, Hwnd hwnd) {
  int bottom = 0;
  for (const ControlPtr& image : collect_select_page_media_images(env, hwnd, get_controls_safe(env, hwnd, 3))) {
    bottom = std::max(bottom, control_rect_key(*image).y2);
  }
  // Stays 0 when no image was collected.
  return bottom;
}

}  // namespace kx::goodsmemo
