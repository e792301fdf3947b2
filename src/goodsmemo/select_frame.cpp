/*
 * Turns the select page's control list and window rectangle into page tests and list geometry, and
 * carries out the focusing and clicking that other steps rely on. Nothing is remembered between
 * calls: each answer comes from the controls passed in or from a fresh read of the window. Names
 * are compared after stripping or normalising, and a control that throws while being read is
 * skipped so that one stale element cannot spoil the whole answer. Geometry starts from fixed
 * insets of the window and is then tightened by the landmarks actually found.
 */
#include "goodsmemo/select_frame.hpp"

#include <algorithm>

#include "common/pysem/format.hpp"
#include "goodsmemo/arith.hpp"
#include "common/pysem/regex.hpp"
#include "goodsmemo/named_click.hpp"
#include "goodsmemo/text_filters.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
namespace pf = kx::platform;
namespace uia = kx::platform::uia;

namespace {

// Estimates before the page is read, and the offsets of its landmarks.
constexpr int kTopInset = 5;            // content_top below the window's top
constexpr int kFooterEstimate = 88;     // footer_top above the window's bottom
constexpr int kLeftInset = 8;           // content_left right of the window's left
constexpr int kBelowTitle = 8;          // list begins this far below the title
constexpr int kAboveButtons = 6;        // bottom-bar buttons
constexpr int kAboveCount = 45;         // the "图片n" count
constexpr int kAboveHint = 8;           // the long-press hint
// Longer names starting with "图片" are taken as sentences rather than as the footer count; "图片12"
// has 4 characters.
constexpr std::size_t kCountMaxChars = 8;
constexpr int kBelowFrameTop = 2;       // the "Page-Frame" document
constexpr int kFrameLeftInset = 5;
constexpr int kMinBand = 80;            // a thinner band is no list
constexpr int kFallbackBand = 600;
constexpr int kListInsetX = 15;         // the list content rectangle
constexpr int kListInsetY = 80;
constexpr int kParkFromRight = 12;      // cursor parked in the right margin

const py::Regex& photo_count() {
  static const py::Regex re(U"^图片\\d+");
  return re;
}

}  // namespace

void release_left_button_quietly() {
  try {
    pf::current().mouse_event(pf::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  } catch (const std::exception&) {
  }
}

std::string ints_in_parens(std::initializer_list<int> values, const char* separator) {
  std::string out = "(";
  // The separator goes in once something follows the opening parenthesis, so no comma leads or
  // trails, and an empty list gives "()".
  for (const int v : values) {
    if (out.size() > 1) out += separator;
    out += std::to_string(v);
  }
  out += ")";
  return out;
}

std::string rect_tuple_text(const IRect& r) { return ints_in_parens({r.x1, r.y1, r.x2, r.y2}, ", "); }

std::string rect_bare_text(const IRect& r) { return ints_in_parens({r.x1, r.y1, r.x2, r.y2}, ","); }

// A list that is present but empty is returned as it is; only an absent one causes a read.
Controls controls_or_fetch(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls) {
  return controls ? *controls : get_controls_safe(env, hwnd, timing::kFindAllRetries);
}

IRect miniapp_window_rect(Hwnd hwnd) {
  try {
    return pf::current().GetWindowRect(hwnd);
  } catch (const std::exception&) {
    return {};
  }
}

// Works out the band in which list rows are visible. Landmarks may only narrow the estimate
// vertically: tops are combined with max and footers with min, so the order of the controls does
// not matter. An unreadable window gives the zero rectangle, hence top 5 and footer -88, which the
// minimum-band check below turns into 5 to 605.
ListBounds get_select_content_y_bounds(const Env& env, Hwnd hwnd, const Controls& controls) {
  const IRect win = miniapp_window_rect(hwnd);
  ListBounds b{win.y1 + kTopInset, win.y2 - kFooterEstimate, win.x1 + kLeftInset};
  bool footer_detected = false;
  const Text title_key = normalize_text(U"选择下载");
  for (const auto& c : controls) {
    try {
      const Text name = py::strip(name_of(*c));
      if (name.empty()) continue;
      const IRect r = c->BoundingRectangle();
      if (normalize_text(name) == title_key) b.content_top = std::max(b.content_top, r.y2 + kBelowTitle);
      if (name == U"清空选择" || name == U"下载保存") {
        b.footer_top = std::min(b.footer_top, r.y1 - kAboveButtons);
        footer_detected = true;
      }
      // The cheap prefix and length tests run before the regular expression, since this is asked
      // of each named control.
      if (py::startswith(name, U"图片") && name.size() <= kCountMaxChars && photo_count().match(name)) {
        b.footer_top = std::min(b.footer_top, r.y1 - kAboveCount);
        footer_detected = true;
      }
      if (py::contains(name, U"长按") && py::contains(name, U"图片")) {
        b.footer_top = std::min(b.footer_top, r.y1 - kAboveHint);
        footer_detected = true;
      }
    } catch (const std::exception&) {
    }
  }
  // The frame gets its own pass because it replaces content_left outright instead of narrowing it.
  // The first frame whose rectangle can be read wins; one that throws does not end the search.
  for (const auto& c : controls) {
    try {
      if (c->ControlType() != uia::DocumentControl || py::strip(name_of(*c)) != U"Page-Frame") continue;
      const IRect r = c->BoundingRectangle();
      b.content_top = std::max(b.content_top, r.y1 + kBelowFrameTop);
      b.content_left = r.x1 + kFrameLeftInset;
      break;
    } catch (const std::exception&) {
    }
  }
  // A footer landmark above or too near the top would leave no usable band. With content_top 100,
  // a footer at 180 is still too close and becomes 700, while 181 is kept.
  if (b.footer_top <= b.content_top + kMinBand) b.footer_top = b.content_top + kFallbackBand;
  env.log.s("列表区 top>=" + std::to_string(b.content_top) + " 行顶<" + std::to_string(b.footer_top) +
            " left>=" + std::to_string(b.content_left) + " footer_detected=" + py::repr_bool(footer_detected));
  env.log.s("窗口范围 win_t=" + std::to_string(win.y1) + " win_b=" + std::to_string(win.y2) +
            " win_l=" + std::to_string(win.x1) + " win_r=" + std::to_string(win.x2));
  return b;
}

IRect get_select_list_content_rect(Hwnd hwnd) {
  const IRect w = miniapp_window_rect(hwnd);
  return {w.x1 + kListInsetX, w.y1 + kListInsetY, w.x2 - kListInsetX, w.y2 - kListInsetY};
}

bool has_select_download_header(const Controls& controls) {
  const Text title_key = normalize_text(U"选择下载");
  for (const auto& c : controls) {
    try {
      if (c->ControlType() == uia::TextControl && normalize_text(name_of(*c)) == title_key) return true;
    } catch (const std::exception&) {
    }
  }
  return false;
}

bool is_select_download_page(const Env& env, Hwnd hwnd) {
  return has_select_download_header(get_controls_safe(env, hwnd, timing::kFindAllRetries));
}

// Both labels must be present, though they may sit on different controls; either one alone does
// not count as multi-select mode.
bool is_select_download_multi_mode(const Controls& controls) {
  bool save = false, clear = false;
  for (const auto& c : controls) {
    try {
      const Text key = normalize_text(name_of(*c));
      save = save || key == U"下载保存";
      clear = clear || key == U"清空选择";
    } catch (const std::exception&) {
    }
  }
  return save && clear;
}

bool has_over_100m_limit_dialog(Hwnd hwnd) {
  return !find_clickable_controls(hwnd, {U"全部素材大小超过100M", U"无法生成压缩包", U"选择部分图片视频打包下载"}).empty();
}

// When several child windows match, the last one enumerated is kept. With no match, or when
// enumeration fails, the root comes back, so the caller can send messages to the result without a
// separate fallback.
Hwnd find_chrome_render_hwnd(Hwnd root) {
  Hwnd last = 0;
  try {
    for (Hwnd child : pf::current().EnumChildWindows(root)) {
      try {
        if (py::contains(pf::current().GetClassName(child), U"Chrome_RenderWidgetHostHWND")) last = child;
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return last != 0 ? last : root;
}

bool focus_select_page(const Env& env, Hwnd hwnd) {
  auto& p = pf::current();
  try {
    p.SetForegroundWindow(hwnd);
    pf::pause(timing::kFocusPause);
    const IRect r = p.GetWindowRect(hwnd);
    // Parks the cursor 12 pixels inside the right edge at mid-height, away from the rows. A window
    // spanning x 0 to 1000 puts it at 988. No button is pressed, so no row gets ticked by
    // focusing.
    p.SetCursorPos(r.x2 - kParkFromRight, r.y1 + r.height() / 2);
    pf::pause(timing::kCursorParkPause);
    return true;
  } catch (const std::exception& e) {
    env.log.s(std::string("聚焦窗口失败: ") + e.what());
    return false;
  }
}

// Tries the control's own click first and falls back to raw mouse events at its centre only if
// that throws. True says that one of the two ran through without an exception; it does not check
// the click's effect.
bool click_control_center(uia::Control& control, double wait_after) {
  try {
    control.Click();
    pf::pause(wait_after);
    return true;
  } catch (const std::exception&) {
  }
  auto& p = pf::current();
  bool pressed = false;
  try {
    const IRect r = control.BoundingRectangle();
    // Coordinates are negative on a monitor left of or above the primary one, where plain integer
    // division would round toward zero.
    p.SetCursorPos(floor_div(r.x1 + r.x2, 2), floor_div(r.y1 + r.y2, 2));
    pf::pause(timing::kButtonEventPause);
    p.mouse_event(pf::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    // Set only after the press went out and cleared after the release, so the handler knows
    // whether the button may still be down.
    pressed = true;
    pf::pause(timing::kButtonEventPause);
    p.mouse_event(pf::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pressed = false;
    pf::pause(wait_after);
    return true;
  } catch (const std::exception&) {
    // A button left down would turn the next move into a drag.
    if (pressed) release_left_button_quietly();
    return false;
  }
}

// An unreadable control yields the zero rectangle, so all such controls share one key when a
// caller removes duplicates by it.
IRect control_rect_key(uia::Control& control) {
  try {
    return control.BoundingRectangle();
  } catch (const std::exception&) {
    return {};
  }
}

std::string control_type_name(uia::Control& control) {
  try {
    const int type = control.ControlType();
    switch (type) {
      case uia::TextControl: return "Text";
      case uia::ImageControl: return "Image";
      case uia::ButtonControl: return "Button";
      case uia::GroupControl: return "Group";
      default: return std::to_string(type);
    }
  } catch (const std::exception&) {
    return "Unknown";
  }
}

}  // namespace kx::goodsmemo
