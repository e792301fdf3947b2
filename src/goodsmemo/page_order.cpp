/*
 * Turns the window's control list into a sequence of paragraphs and media slots, and can print a
 * similar selection with geometry for diagnosis. Both entries read the tree afresh, find the first
 * group control and walk from the one after it until a text holds the footer. A control that
 * throws while being read costs only itself, whereas a tree that cannot be read ends the call. The
 * order of the items matters, because build_record later hands out the downloaded files slot by
 * slot.
 */
#include "goodsmemo/page_order.hpp"

#include <cstdio>
#include <exception>

#include "common/pysem/regex.hpp"

namespace kx::goodsmemo {

namespace {

namespace uia = platform::uia;

const py::Text kFooter = py::T("内容由用户创建发布｜商品笔记技术支持");
const py::Text kVideoButton = py::T("下载保存");
constexpr std::size_t kDumpNameChars = 50;

// Does the text hold a clock time such as 09:30 anywhere?
bool holds_clock_time(const py::Text& text) {
  // Compiled once, at the first call. The match may sit anywhere, so a longer paragraph that
  // mentions 09:30 is dropped whole, and "123:456" matches too through its "23:45".
  static const py::Regex pattern(py::T(R"(\d{2}:\d{2})"));
  return pattern.search(text).has_value();
}

// Position of the first group control (where the note starts), or nullopt.
std::optional<std::size_t> content_start(const Controls& controls) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    try {
      // A control whose type cannot be read is passed over, so the start may be a later group.
      if (controls[i]->ControlType() == uia::GroupControl) return i;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

// A null root becomes an exception, so callers handle a missing window and a failed read in one
// place.
Controls read_tree(Hwnd hwnd) {
  ControlPtr root = uia::automation().ControlFromHandle(hwnd);
  if (!root) throw platform::PlatformError("no control for the window");
  return root->FindAll();
}

// A missing name and a blank one both come out empty, which is what marks an image as a content
// slot below.
py::Text trimmed_name(const ControlPtr& ctrl) { return py::strip(ctrl->Name().value_or(py::Text())); }

// Is a text paragraph note content (rather than a time or page chrome)?
bool is_kept_paragraph(const py::Text& name, const std::function<bool(TextView)>& is_unwanted) {
  return !holds_clock_time(name) && !is_unwanted(name);
}

// `length` is the width in characters, passed apart because `s` holds UTF-8 bytes. "确定" has six
// bytes but a length of 2, so a width of 30 adds 28 spaces.
std::string padded(std::string s, std::size_t width, std::size_t length) {
  if (length < width) s.append(width - length, ' ');
  return s;
}

// At least three digits: 7 gives "007" and 1234 stays "1234".
std::string position(std::size_t i) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%03zu", i);
  return buffer;
}

}  // namespace

PageOrder collect_kept_controls_order(Hwnd hwnd, const std::function<bool(TextView)>& is_unwanted) {
  PageOrder result;
  Controls controls;
  std::optional<std::size_t> start;
  try {
    controls = read_tree(hwnd);
    start = content_start(controls);
  } catch (const std::exception&) {
    return result;
  }
  // Without a group control there is no known start, and the order stays empty.
  if (!start) return result;
  for (std::size_t i = *start + 1; i < controls.size(); ++i) {
    try {
      const py::Text name = trimmed_name(controls[i]);
      const int type = controls[i]->ControlType();
      if (type == uia::TextControl) {
        // Only a text control can end the walk; whatever follows the footer is never looked at.
        if (py::contains(name, kFooter)) break;
        // A blank paragraph can still enter here if `is_unwanted` lets it through; build_record
        // skips it later.
        if (is_kept_paragraph(name, is_unwanted)) result.push_back({"text", name});
      } else if (type == uia::ImageControl) {
        // Only an image without a name becomes a slot; a named one is passed over.
        if (name.empty()) result.push_back({"image", std::nullopt});
      } else if (type == uia::ButtonControl && py::contains(name, kVideoButton)) {
        // The picture just before the button is the video's own thumbnail, so its slot gives way:
        // text, image, button becomes text, video. If a paragraph was kept in between, the last
        // item is no image and the picture slot stays.
        if (!result.empty() && result.back().kind == "image") result.pop_back();
        result.push_back({"video", std::nullopt});
      }
    } catch (const std::exception&) {
      continue;
    }
  }
  return result;
}

// Applies the same tests as collect_kept_controls_order but does not merge a thumbnail with its
// video button, so a video can show up as both an Image and a Button line.
void debug_dump_all_controls(const Env& env, Hwnd hwnd, const std::function<bool(TextView)>& is_unwanted) {
  dprint(env, "[GoodsMemoV2-Debug] ================== 底部控件全量扫描 (180项) ==================");
  Controls controls;
  std::optional<std::size_t> start;
  try {
    controls = read_tree(hwnd);
    dprint(env, "[GoodsMemoV2-Debug] 扫描到控件总数: " + std::to_string(controls.size()));
    start = content_start(controls);
  } catch (const std::exception& e) {
    dprint(env, std::string("[GoodsMemoV2-Debug] 控件树解析失败: ") + e.what());
    return;
  }
  if (!start) return;
  for (std::size_t i = *start + 1; i < controls.size(); ++i) {
    try {
      const ControlPtr& ctrl = controls[i];
      const py::Text name = trimmed_name(ctrl);
      const IRect r = ctrl->BoundingRectangle();
      const int type = ctrl->ControlType();
      const char* type_str = type == uia::TextControl     ? "Text"
                             : type == uia::ImageControl  ? "Image"
                             : type == uia::ButtonControl ? "Button"
                                                          : "Other";
      const std::string kind = type_str;
      if (kind == "Text" && py::contains(name, kFooter)) {
        dprint(env, "  [STOP] [" + position(i) + "] 检测到页脚，停止扫描");
        break;
      }
      // For each type this is the reverse of the page order's keep test; controls of other types
      // are never listed.
      const bool unwanted = kind == "Button" ? !py::contains(name, kVideoButton)
                            : kind == "Image" ? !name.empty()
                            : kind == "Text"  ? !is_kept_paragraph(name, is_unwanted)
                                              : true;
      if (unwanted) continue;
      const py::Text shown = name.size() > kDumpNameChars ? name.substr(0, kDumpNameChars) : name;
      const int width = r.x2 - r.x1, height = r.y2 - r.y1;
      // Padding takes the character count of the shortened name, and the area is widened before
      // multiplying so that it cannot overflow an int.
      dprint(env, "  [KEEP] [" + position(i) + "] Type=" + padded(kind, 10, kind.size()) + " Name='" +
             padded(py::to_utf8(shown), 30, shown.size()) + "' Rect=(" + std::to_string(r.x1) + "," +
             std::to_string(r.y1) + "," + std::to_string(r.x2) + "," + std::to_string(r.y2) +
             ") Size=" + std::to_string(width) + "x" + std::to_string(height) +
             " Area=" + std::to_string(static_cast<long long>(width) * height));
    } catch (const std::exception&) {
      dprint(env, "  [ERROR] [" + position(i) + "] 获取控件信息失败");
    }
  }
  dprint(env, "[GoodsMemoV2-Debug] =====================================================");
}

}  // namespace kx::goodsmemo
