/*
 * Writes one labelled picture of the select page to the log. The entry point brings the window
 * forward, takes one control list, works out the list bounds from it, and hands both to the
 * helpers, so the key names, image verdicts and photo rows describe the same moment. The helpers
 * catch errors per control or row, because a control may vanish while it is being read, and the
 * rest of the snapshot is still written. The thumbnail tests called here are the ones that choose
 * the photos, so their reasons explain a missing pick.
 */
#include "goodsmemo/snapshot.hpp"

#include <algorithm>
#include <cstdio>

#include "common/pysem/format.hpp"
#include "goodsmemo/arith.hpp"
#include "goodsmemo/photo_rows.hpp"
#include "goodsmemo/text_filters.hpp"
#include "goodsmemo/thumbnails.hpp"
#include "goodsmemo/window_search.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
namespace pf = kx::platform;
namespace uia = kx::platform::uia;

namespace {

// Counted in code points and cut before the conversion to UTF-8, so a Chinese character is never
// split.
constexpr long kKeyNameShown = 70;
constexpr std::size_t kRowsShown = 50;

const std::vector<Text>& key_words() {
  static const std::vector<Text> words = {U"选择下载", U"下载保存", U"清空选择", U"取消", U"长按",
                                          U"图片",     U"视频",     U"100M",     U"温馨提示"};
  return words;
}

std::string two_digits(std::size_t i) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02zu", i);
  return buffer;
}

std::string size_of(const IRect& r) {
  return std::to_string(std::max(0, r.width())) + "x" + std::to_string(std::max(0, r.height()));
}

// Both sides are compared without white space, so a name such as "选择 下载" matches "选择下载", while the
// log shows the name with its inner spaces. A word found anywhere in the name is enough.
void log_key_controls(const Env& env, const Controls& controls) {
  for (const auto& c : controls) {
    try {
      const Text name = py::strip(name_of(*c));
      if (name.empty()) continue;
      const Text key = normalize_text(name);
      const bool keyed = std::any_of(key_words().begin(), key_words().end(),
                                     [&](const Text& k) { return py::contains(key, normalize_text(k)); });
      if (!keyed) continue;
      const IRect r = c->BoundingRectangle();
      env.log.s("  KEY " + control_type_name(*c) + " Name='" + py::to_utf8(py::slice_to(name, kKeyNameShown)) +
                "' Rect=" + rect_bare_text(r));
    } catch (const std::exception&) {
    }
  }
}

// Images without a positive width and height are passed over before the counter, so the total
// covers sized images only, accepted or not.
void log_images(const Env& env, const Controls& controls, const ListBounds& bounds) {
  int scanned = 0;
  const BoundsArg given = bounds_given(bounds);
  for (const auto& c : controls) {
    try {
      if (c->ControlType() != uia::ImageControl) continue;
      const IRect r = c->BoundingRectangle();
      if (r.width() <= 0 || r.height() <= 0) continue;
      ++scanned;
      auto [photo, reason] = is_photo_thumbnail_image(env, *c, &controls, given, false);
      // An image that passes the media test but not the photo test can only have failed on a video
      // label. Both calls run with quiet off, so an image refused after its position was logged
      // has that line written twice.
      if (!photo && is_media_thumbnail_image(env, *c, given, false).first) reason = "视频缩略图跳过";
      env.log.s(std::string("  ") + (photo ? "PHOTO" : "skip") + " Image Rect=" + rect_bare_text(r) +
                " Size=" + size_of(r) + " => " + reason);
    } catch (const std::exception&) {
    }
  }
  env.log.s("  有效尺寸 Image 扫描数=" + std::to_string(scanned));
}

// Lists at most kRowsShown rows and then says how many are left: 53 rows give 50 lines and a
// remainder of 3. A row that can't be read gets an error line under its own index, so the
// numbering stays in step with `rows`.
void log_rows(const Env& env, const std::vector<PhotoRow>& rows) {
  for (std::size_t i = 0; i < rows.size() && i < kRowsShown; ++i) {
    try {
      const IRect r = rows[i].image->BoundingRectangle();
      const std::string centre = ints_in_parens({floor_div(r.x1 + r.x2, 2), floor_div(r.y1 + r.y2, 2)}, ",");
      env.log.s("  PICK[" + two_digits(i) + "][" + (rows[i].ui_selected ? "已选" : "未选") + "] Rect=" +
                rect_bare_text(r) + " Size=" + size_of(r) + " Center=" + centre);
    } catch (const std::exception& e) {
      env.log.s("  PICK[" + two_digits(i) + "] 读取失败: " + e.what());
    }
  }
  if (rows.size() > kRowsShown) env.log.s("  ... 另有 " + std::to_string(rows.size() - kRowsShown) + " 个素材未列出");
  if (!rows.empty()) {
    int bottom = 0;
    // Runs over all rows, also those beyond the listed ones. Starting from 0, it never reports a
    // negative edge.
    for (const auto& row : rows) bottom = std::max(bottom, control_rect_key(*row.image).y2);
    env.log.s("  当前可见素材最底边 bottom=" + std::to_string(bottom));
  }
}

}  // namespace

// Not a pure read: it takes the foreground, and a refusal there is ignored. Errors from fetching
// the controls, the bounds or the rows aren't caught here and reach the caller.
void debug_dump_select_page_controls(const Env& env, Hwnd hwnd, const std::string& step,
                                     const std::optional<Controls>& given) {
  env.log.s("===== 控件快照 [" + step + "] =====");
  try {
    pf::current().SetForegroundWindow(hwnd);
  } catch (const std::exception&) {
  }
  const Controls controls = controls_or_fetch(env, hwnd, given);
  const IRect win = miniapp_window_rect(hwnd);
  const ListBounds bounds = get_select_content_y_bounds(env, hwnd, controls);
  env.log.s("hwnd=" + (hwnd != 0 ? hex_handle(hwnd) : std::string("None")) +
            ", 控件总数=" + std::to_string(controls.size()) +
            ", 有选择下载标题=" + py::repr_bool(has_select_download_header(controls)) +
            ", 多选模式=" + py::repr_bool(is_select_download_multi_mode(controls)) +
            ", 窗口Rect=" + rect_tuple_text(win));
  log_key_controls(env, controls);
  log_images(env, controls, bounds);
  const auto rows = enumerate_photo_rows(env, hwnd, controls);
  env.log.s("  图片行数量=" + std::to_string(rows.size()) + "（不含视频）");
  log_rows(env, rows);
  env.log.s("===== 快照结束 [" + step + "] =====");
}

}  // namespace kx::goodsmemo
