/*
 * Decides which photos on the select page are ticked, from control types and rectangles alone.
 * enumerate_photo_rows reduces the controls to small markers, tests each exposed thumbnail against
 * them and notes in `seen` the markers that belong to it. Boxes that nobody claimed then become
 * orphan rows. All thumbnails, videos included, must therefore be recorded before the orphan pass
 * starts. A marker that throws while being read is skipped and does not stop the scan.
 */
#include "goodsmemo/photo_rows.hpp"

#include <array>
#include <cstdlib>
#include <set>
#include <tuple>

#include "goodsmemo/arith.hpp"
#include "goodsmemo/settings.hpp"
#include "goodsmemo/thumbnails.hpp"

namespace kx::goodsmemo {

namespace uia = kx::platform::uia;

namespace {

// The smallest tick is below kMinMarkerSide, so a tick of 12 to 14 pixels passes
// is_selected_checkmark_text but not prefilter_checkbox_markers. It counts only where the full
// control list is searched.
constexpr int kMinTickSide = 12;
constexpr int kMinMarkerSide = 15;
constexpr int kMaxMarkerSide = 50;
constexpr int kStripFar = 150;    // the checkbox strip: from this far left of the thumbnail
constexpr int kStripNear = 20;    // ... to this far left of it
constexpr int kRowSlack = 12;     // beyond the thumbnail's half height

using Key = std::tuple<int, int, int, int>;
// The four edges give std::set an ordering, and markers with the same rectangle share one entry.
Key key_of(const IRect& r) { return {r.x1, r.y1, r.x2, r.y2}; }

// Does the marker lie wholly in the strip left of a thumbnail at `left`?
bool in_checkbox_strip(int left, const IRect& marker) {
  // Both edges must fit. For `left` = 400 the strip runs from 250 to 380, so a marker at 300 to
  // 330 counts and one at 370 to 390 does not.
  return marker.x1 >= left - kStripFar && marker.x2 <= left - kStripNear;
}

// A tick level with the box at (top, bottom), anywhere across.
bool tick_level_with(int top, int bottom, const Controls& markers) {
  for (const auto& m : markers) {
    try {
      if (!is_selected_checkmark_text(*m)) continue;
      const IRect r = m->BoundingRectangle();
      if (checkmark_aligns_with_image(top, bottom, r.y1, r.y2)) return true;
    } catch (const std::exception&) {
    }
  }
  return false;
}

// Each entry is left, top, right, bottom, width and height, written as a list of tuples for the
// log.
std::string markers_text(const std::vector<std::array<int, 6>>& found) {
  std::string out = "[";
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i) out += ", ";
    out += "(";
    for (std::size_t j = 0; j < 6; ++j) {
      if (j) out += ", ";
      out += std::to_string(found[i][j]);
    }
    out += ")";
  }
  return out + "]";
}

// The ticks (and, so that no orphan row doubles it, the boxes) that
// belong to an exposed photo.
void record_photo_markers(uia::Control& photo, const Controls& markers, std::set<Key>& seen) {
  IRect p;
  try {
    p = photo.BoundingRectangle();
  } catch (const std::exception&) {
    // With no rectangle nothing can be claimed for this photo, so its box stays open to the orphan
    // pass.
    return;
  }
  for (const auto& m : markers) {
    try {
      const IRect r = m->BoundingRectangle();
      if (!checkmark_aligns_with_image(p.y1, p.y2, r.y1, r.y2)) continue;
      // A box must lie in the strip as well as level with the photo, while a tick only needs to be
      // level. Other small groups beside the photo are thus not claimed.
      const bool box_in_strip = m->ControlType() == uia::GroupControl && in_checkbox_strip(p.x1, r);
      // The key comes from control_rect_key, as in the orphan pass, so that the lookup there
      // compares like with like.
      if (is_selected_checkmark_text(*m) || box_in_strip) seen.insert(key_of(control_rect_key(*m)));
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

// Two tests must both hold: the marker's centre lies near the expected tick height below the
// image's top, and it lies within half the image's height plus kRowSlack of the middle. For an
// image from 100 to 200 the second test allows centres from 88 to 212. The first ties the tick to
// the top, the second keeps it within the row when the image is low.
bool checkmark_aligns_with_image(int it, int ib, int marker_top, int marker_bottom) {
  const int check_y = it + kCheckmarkYOffset;
  const int centre = floor_div(marker_top + marker_bottom, 2);
  if (std::abs(centre - check_y) > kCheckmarkYTolerance) return false;
  const int row_centre = floor_div(it + ib, 2);
  return std::abs(centre - row_centre) <= floor_div(ib - it, 2) + kRowSlack;
}

// Goes by type and size only; the text itself is never read. Width and height limits are
// inclusive, and a control that cannot be read is no tick.
bool is_selected_checkmark_text(uia::Control& ctrl) {
  try {
    if (ctrl.ControlType() != uia::TextControl) return false;
    const IRect r = ctrl.BoundingRectangle();
    const int w = r.width(), h = r.height();
    if (w <= 0 || h <= 0 || w < kMinTickSide || h < kMinTickSide) return false;
    return w <= kCheckmarkMaxW && h <= kCheckmarkMaxH;
  } catch (const std::exception&) {
    return false;
  }
}

// Searches whatever list it is given, unfiltered, and stops at the first tick that is both in the
// strip and level. Unlike is_photo_selected_fast it writes no log line and has no special case for
// a box.
bool is_photo_checkbox_selected_ui(uia::Control& image, const Controls& controls) {
  try {
    const IRect p = image.BoundingRectangle();
    for (const auto& c : controls) {
      try {
        if (!is_selected_checkmark_text(*c)) continue;
        const IRect r = c->BoundingRectangle();
        if (in_checkbox_strip(p.x1, r) && checkmark_aligns_with_image(p.y1, p.y2, r.y1, r.y2)) return true;
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return false;
}

// Keeps texts (possible ticks) and groups (possible boxes) whose sides both measure 15 to 50
// pixels, in their original order. A 14 by 20 control is dropped and a 50 by 50 one is kept.
Controls prefilter_checkbox_markers(const Controls& controls) {
  Controls out;
  for (const auto& c : controls) {
    try {
      const int type = c->ControlType();
      if (type != uia::TextControl && type != uia::GroupControl) continue;
      const IRect r = c->BoundingRectangle();
      const int w = r.width(), h = r.height();
      if (w <= 0 || h <= 0 || w > kMaxMarkerSide || h > kMaxMarkerSide || w < kMinMarkerSide || h < kMinMarkerSide)
        continue;
      out.push_back(c);
    } catch (const std::exception&) {
    }
  }
  return out;
}

bool is_photo_selected_fast(const Env& env, uia::Control& image, const Controls& markers) {
  if (markers.empty()) {
    env.log.s("警告：没有找到勾选标记控件");
    return false;
  }
  try {
    const IRect p = image.BoundingRectangle();
    // Here the control is itself the checkbox, so looking in a strip to the left of it would miss
    // its own tick.
    if (image.ControlType() == uia::GroupControl) return tick_level_with(p.y1, p.y2, markers);
    // Gathers all matching ticks instead of stopping at the first, so that the log line shows each
    // one.
    std::vector<std::array<int, 6>> found;
    for (const auto& m : markers) {
      try {
        if (!is_selected_checkmark_text(*m)) continue;
        const IRect r = m->BoundingRectangle();
        if (!in_checkbox_strip(p.x1, r)) continue;
        if (checkmark_aligns_with_image(p.y1, p.y2, r.y1, r.y2))
          found.push_back({r.x1, r.y1, r.x2, r.y2, r.width(), r.height()});
      } catch (const std::exception&) {
      }
    }
    if (found.empty()) return false;
    env.log.s("图片" + rect_bare_text(p) + "已选勾选 expect_y≈" + std::to_string(p.y1 + kCheckmarkYOffset) +
              " 标记=" + markers_text(found));
    return true;
  } catch (const std::exception& e) {
    env.log.s(std::string("选中状态检查异常: ") + e.what());
    return false;
  }
}

// Rows for exposed photos come first and orphan rows after them, so the result is not sorted from
// top to bottom.
std::vector<PhotoRow> enumerate_photo_rows(const Env& env, Hwnd hwnd, const Controls& controls) {
  const Controls markers = prefilter_checkbox_markers(controls);
  const ListBounds b = get_select_content_y_bounds(env, hwnd, controls);
  std::vector<PhotoRow> rows;
  std::set<Key> seen;
  for (const auto& photo : collect_select_page_media_images(env, hwnd, controls)) {
    const IRect key = control_rect_key(*photo);
    const bool selected = is_photo_selected_fast(env, *photo, markers);
    // Done for unticked photos too; otherwise their empty boxes would come back below as orphan
    // rows.
    record_photo_markers(*photo, markers, seen);
    rows.push_back({photo, key, selected, false});
  }
  // A video's box is no orphan either: ticking it would select the video.
  const BoundsArg bounds = bounds_given(b);
  for (const auto& c : controls) {
    // A video only has its markers claimed here; this loop adds no row for it.
    if (is_media_thumbnail_image(env, *c, bounds, true).first && is_video_thumbnail_nearby(*c, &controls))
      record_photo_markers(*c, markers, seen);
  }
  for (const auto& m : markers) {
    try {
      // Only boxes can become orphan rows; an unclaimed tick serves merely as evidence for the box
      // it is level with.
      if (m->ControlType() != uia::GroupControl) continue;
      const IRect key = control_rect_key(*m);
      if (seen.count(key_of(key))) continue;
      const IRect r = m->BoundingRectangle();
      // The box's top edge must lie in the list area, from content_top up to but not including
      // footer_top.
      if (r.y1 < b.content_top || r.y1 >= b.footer_top) continue;
      // The height where the tick is expected must also be above the footer, which rules out a box
      // whose top only just shows.
      if (r.y1 + kCheckmarkYOffset >= b.footer_top) continue;
      if (r.x1 < b.content_left) continue;
      const bool selected = tick_level_with(r.y1, r.y2, markers);
      env.log.s("发现孤立勾选框（无ImageControl） Rect=" + rect_tuple_text(key) +
                " selected=" + (selected ? "True" : "False"));
      // The row carries the box in place of a thumbnail. Passing it to is_photo_selected_fast
      // later takes the group branch there, which uses the same level test as here.
      rows.push_back({m, key, selected, true});
    } catch (const std::exception& e) {
      env.log.s(std::string("处理孤立勾选框失败: ") + e.what());
    }
  }
  return rows;
}

}  // namespace kx::goodsmemo
