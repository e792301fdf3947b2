/*
 * Picks the photo thumbnails out of the select page's controls. The media test checks type, name,
 * size and position against the list bounds; the photo test adds a search for a video label
 * nearby; the collector runs the photo test over a whole screen, removes doubles and sorts.
 * Refusals carry a reason for the log, and errors while reading a control become refusals too, so
 * a vanished control doesn't stop a scan. Positions are compared in the same coordinates as the
 * bounds, so both must come from the same window position.
 */
#include "goodsmemo/thumbnails.hpp"

#include <algorithm>
#include <set>
#include <tuple>

#include "common/pysem/regex.hpp"
#include "goodsmemo/arith.hpp"
#include "goodsmemo/settings.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
namespace uia = kx::platform::uia;

namespace {

constexpr int kMaxSide = 320;          // a larger image is no thumbnail
constexpr long long kMinArea = 4900;
constexpr long kSkipNameShown = 20;
constexpr int kLabelReachBelow = 90;   // a video label's top below the image's bottom
constexpr int kLabelReachAbove = 40;   // a video label's bottom above the image's top
constexpr int kLabelReachSideways = 60;
constexpr int kColumnBand = 40;

const py::Regex& video_label() {
  static const py::Regex re(U"视频\\s*\\d");
  return re;
}

std::string size_text(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

Verdict refused(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

// Size tests come before the bounds tests, so a caller without bounds still learns that an image
// is too small or too large, but can never get an acceptance.
Verdict is_media_thumbnail_image(const Env& env, uia::Control& ctrl, const BoundsArg& bounds, bool quiet) {
  try {
    if (ctrl.ControlType() != uia::ImageControl) return refused("非Image");
    const Text name = py::strip(ctrl.Name().value_or(Text()));
    if (!name.empty() && (py::contains(name, U"要获取缺失") || py::contains(name, U"说明")))
      return refused("跳过名=" + py::to_utf8(py::slice_to(name, kSkipNameShown)));
    const IRect r = ctrl.BoundingRectangle();
    const int w = std::max(0, r.width()), h = std::max(0, r.height());
    if (w == 0 || h == 0) return refused("零尺寸");
    if (w < kMediaMinWidth || h < kMediaMinHeight) return refused("过小" + size_text(w, h));
    if (w > kMaxSide || h > kMaxSide) return refused("过大非缩略图" + size_text(w, h));
    // Needed besides the side limits: 60x80 passes both sides but has only 4800 pixels and is
    // refused, while 70x70 has exactly 4900 and passes. The product is widened before multiplying.
    if (static_cast<long long>(w) * h < kMinArea) return refused("面积小" + std::to_string(static_cast<long long>(w) * h));
    if (!bounds.given) return refused("未计算列表Y范围");
    if (!bounds.error.empty()) return refused("异常" + bounds.error);
    const ListBounds& b = bounds.value;
    if (!quiet) {
      env.log.s("检查图片 top=" + std::to_string(r.y1) + " bottom=" + std::to_string(r.y2) +
                " content_top=" + std::to_string(b.content_top) + " 差值=" + std::to_string(r.y1 - b.content_top));
    }
    if (r.y1 < b.content_top)
      return refused("顶部被遮挡top=" + std::to_string(r.y1) + "<" + std::to_string(b.content_top));
    if (r.y1 >= b.footer_top)
      return refused("整行在底栏下top=" + std::to_string(r.y1) + ">=" + std::to_string(b.footer_top));
    // The checkbox row lies 14 pixels below the image top and has to be above the footer. With
    // footer_top 700, a top of 685 gives 699 and passes; 686 gives 700 and is refused, though the
    // image itself starts above the footer.
    const int click_y = r.y1 + kCheckmarkYOffset;
    if (click_y >= b.footer_top)
      return refused("勾选行被底栏遮挡click_y=" + std::to_string(click_y) + ">=" + std::to_string(b.footer_top));
    if (r.x1 < b.content_left)
      return refused("偏左非素材列left=" + std::to_string(r.x1) + "<" + std::to_string(b.content_left));
    return {true, "命中图片缩略图"};
  } catch (const std::exception& e) {
    return refused(std::string("异常") + e.what());
  }
}

Verdict is_photo_thumbnail_image(const Env& env, uia::Control& ctrl, const Controls* controls, const BoundsArg& bounds,
                                 bool quiet) {
  Verdict media = is_media_thumbnail_image(env, ctrl, bounds, quiet);
  if (!media.first) return media;
  if (is_video_thumbnail_nearby(ctrl, controls)) return refused("视频缩略图跳过");
  return media;
}

// An image whose rectangle can't be read counts as having no label. An unreadable label is skipped
// and the search goes on.
bool is_video_thumbnail_nearby(uia::Control& ctrl, const Controls* controls) {
  if (controls == nullptr) return false;
  try {
    const IRect img = ctrl.BoundingRectangle();
    for (const auto& c : *controls) {
      try {
        if (c->ControlType() != uia::TextControl) continue;
        const Text name = py::strip(c->Name().value_or(Text()));
        if (name.empty() || !py::contains(name, U"视频")) continue;
        // The word alone isn't enough in the middle of a name: it must start the name or be
        // followed by a digit, as in "新视频 12秒".
        if (!video_label().found_in(name) && !py::startswith(name, U"视频")) continue;
        const IRect t = c->BoundingRectangle();
        // For an image from y 100 to 200, a label may start as low as 290 or end as high as 60.
        // Sideways, an image from x 300 to 400 accepts labels that reach into 240 to 460.
        if (t.y1 > img.y2 + kLabelReachBelow || t.y2 < img.y1 - kLabelReachAbove) continue;
        if (t.x2 < img.x1 - kLabelReachSideways || t.x1 > img.x2 + kLabelReachSideways) continue;
        return true;
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return false;
}

// Leaves out the vertical position, so the value stays the same while the list scrolls. An image
// from x 100 to 220 has its centre at 160 and falls in band 4. Images of equal size in one column
// share a value, so it isn't an identity.
std::tuple<int, int, int> stable_image_feature(uia::Control& ctrl) {
  try {
    const IRect r = ctrl.BoundingRectangle();
    return {std::max(0, r.width()), std::max(0, r.height()), floor_div(floor_div(r.x1 + r.x2, 2), kColumnBand)};
  } catch (const std::exception&) {
    return {0, 0, 0};
  }
}

// Without the select-download header the result is empty, so images of another page aren't taken
// for picks.
Controls collect_select_page_media_images(const Env& env, Hwnd hwnd, const Controls& controls) {
  if (!has_select_download_header(controls)) return {};
  const BoundsArg bounds = bounds_given(get_select_content_y_bounds(env, hwnd, controls));
  std::vector<std::pair<IRect, ControlPtr>> kept;
  std::set<std::tuple<int, int, int, int>> seen;
  for (const auto& c : controls) {
    if (!is_photo_thumbnail_image(env, *c, &controls, bounds, false).first) continue;
    const IRect key = control_rect_key(*c);
    // Controls with the same rectangle count as one image; the first in the list is kept.
    if (!seen.insert({key.x1, key.y1, key.x2, key.y2}).second) continue;
    kept.emplace_back(key, c);
  }
  // Reading order: top edge first, then left edge. Tops are compared exactly, so an image one
  // pixel higher comes first even if it is further right.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.y1, a.first.x1) < std::tie(b.first.y1, b.first.x1);
  });
  Controls out;
  for (auto& k : kept) out.push_back(k.second);
  return out;
}

}  // namespace kx::goodsmemo
