/*
 * Reads, scrolls and saves from an album page. Scrolling compares text snapshots of the page and
 * moves to the next, cruder input method only while the snapshot stays the same. Saving a picture
 * opens it in the preview and leaves waiting, saving and closing to the caller's hooks.
 */
#include "vendorgallery/page_helpers.hpp"

#include "deskops/keys.hpp"
#include "platform/wait.hpp"
#include "vendorgallery/log.hpp"
#include "vendorgallery/timings.hpp"

namespace kx::vendorgallery {

namespace kp = kx::platform;
namespace kd = kx::deskops;
namespace fs = std::filesystem;
namespace t = timings;
namespace lim = limits;

namespace {

// Clicks wherever the cursor is, so callers have to position it first.
void click_here(double hold) {
  auto& p = kp::current();
  p.mouse_event(kp::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  kp::pause(hold);
  p.mouse_event(kp::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

Text point_text(int x, int y) {
  // The opening bracket is missing here because the callers' log texts end with it.
  return cat({num(static_cast<long long>(x)), T(", "), num(static_cast<long long>(y)), T(")")});
}

kp::uia::ControlPtr focus_window(Hwnd hwnd) {
  kp::uia::ControlPtr root;
  try {
    kp::current().SetForegroundWindow(hwnd);
    root = kp::uia::automation().ControlFromHandle(hwnd);
    if (!root) throw kp::PlatformError("no control for the window");
    root->SetFocus();
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] SetFocus 失败: "), error_text(error)}));
  }
  // Still returns the control when only SetFocus failed; null means the lookup itself failed.
  return root;
}

void click_for_keyboard_focus(Hwnd hwnd) {
  auto& p = kp::current();
  try {
    const kx::IRect r = p.GetWindowRect(hwnd);
    // This reduces to r.x2 minus the inset: a right edge at 900 gives 885, at half the window's
    // height.
    const int x = r.x1 + (r.x2 - r.x1) - lim::kFocusInsetRight;
    const int y = r.y1 + (r.y2 - r.y1) / 2;
    log()(cat({T("[VendorGallery] 点击获取焦点: ("), point_text(x, y)}));
    p.SetCursorPos(x, y);
    click_here(t::kFocusClickHold);
    kp::pause(t::kAfterFocusClick);
    log()("[VendorGallery] 尝试发送 Ctrl+A 以激活键盘焦点...");
    kd::chord(kp::VK_CONTROL, 'A', t::kSelectAllHold);
    kp::pause(t::kAfterSelectAll);
    click_here(t::kFocusClickHold);
    kp::pause(t::kAfterSecondClick);
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 点击获取焦点失败: "), error_text(error)}));
  }
}

void page_down_by_uia(const kp::uia::ControlPtr& root) {
  log()("[VendorGallery] 尝试 UIA SendKeys PGDN...");
  try {
    // A null root goes straight to the catch, which also skips the one-second wait.
    if (!root) throw kp::PlatformError("no root control");
    root->SendKeys(T("{PGDN}"));
    kp::pause(t::kAfterUiaPageDown);
  } catch (const std::exception&) {
  }
}

void page_down_by_key(Hwnd hwnd) {
  auto& p = kp::current();
  try {
    const kx::IRect r = p.GetWindowRect(hwnd);
    const int x = r.x1 + (r.x2 - r.x1) - lim::kPageDownInsetRight;
    // Three quarters down the window: a top of 100 and a bottom of 900 give 700.
    const int y = r.y1 + (r.y2 - r.y1) * 3 / 4;
    log()(cat({T("[VendorGallery] PageDown(B) 尝试点击获取焦点: ("), point_text(x, y)}));
    p.SetCursorPos(x, y);
    click_here(0.0);
    kp::pause(t::kBeforePageDownKey);
    kd::tap(kp::VK_NEXT, t::kPageDownHold);
    kp::pause(t::kAfterPageDownKey);
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] PageDown(B) 异常: "), error_text(error)}));
  }
}

void page_down_by_arrows() {
  log()("[VendorGallery] PageDown 仍失败，尝试 ArrowDown x 15");
  try {
    // The log line above spells out 15, so it has to change together with kArrowPresses.
    for (int i = 0; i < lim::kArrowPresses; ++i) kd::tap(kp::VK_DOWN, t::kArrowHold);
  } catch (const std::exception&) {
  }
  kp::pause(t::kAfterArrows);
}

std::optional<fs::path> existing(const std::optional<fs::path>& path) {
  std::error_code ec;
  // The error_code overload keeps a file system error from throwing; such a path reads as missing.
  if (path && !path->empty() && fs::exists(*path, ec)) return path;
  return std::nullopt;
}

}  // namespace

Text get_page_state(Hwnd hwnd) {
  std::vector<Text> entries;
  try {
    auto root = kp::uia::automation().ControlFromHandle(hwnd);
    if (!root) return {};
    for (const auto& control : root->FindAll()) {
      try {
        const int type = control->ControlType();
        // The top edge is part of each entry, so scrolling changes the snapshot even when the same
        // names stay listed. A control that fails to answer is left out without ending the scan.
        if (type != kp::uia::TextControl && type != kp::uia::ImageControl) continue;
        const Text name = control->Name().value_or(Text());
        entries.push_back(cat({name, T("|"), num(static_cast<long long>(control->BoundingRectangle().y1))}));
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
    return {};
  }
  // Keeps the tail of the list: with 120 entries, first is 70 and entries 70 to 119 are joined.
  const size_t first = entries.size() > lim::kPageStateEntries ? entries.size() - lim::kPageStateEntries : 0;
  Text state;
  for (size_t i = first; i < entries.size(); ++i) state += entries[i];
  return state;
}

bool send_page_down(Hwnd hwnd) {
  log()("[VendorGallery] 开始执行 PageDown 滚动...");
  // Taken once, before any focus click. Each attempt is compared with this same snapshot, so a
  // late effect of an earlier attempt also stops the sequence.
  const Text before = get_page_state(hwnd);
  const auto root = focus_window(hwnd);
  click_for_keyboard_focus(hwnd);
  page_down_by_uia(root);
  if (get_page_state(hwnd) != before) {
    log()("[VendorGallery] PageDown 方式1生效(UIA SendKeys)");
    return true;
  }
  page_down_by_key(hwnd);
  if (get_page_state(hwnd) != before) {
    log()("[VendorGallery] PageDown 方式2生效(keybd_event)");
    return true;
  }
  page_down_by_arrows();
  if (get_page_state(hwnd) != before) {
    log()("[VendorGallery] PageDown 替代方案生效(ArrowDown)");
    return true;
  }
  log()("[VendorGallery] PageDown 及替代方案均未生效");
  return false;
}

std::optional<fs::path> click_image_and_save(Hwnd hwnd_main, const kp::uia::ControlPtr& img_ctrl,
                                             const PreviewHooks& hooks) {
  try {
    img_ctrl->Click();
  } catch (const std::exception&) {
    // The double click is tried only when the single click throws, not when the preview fails to
    // appear.
    try {
      img_ctrl->DoubleClick();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (!hooks.wait_preview_window(t::kPreviewWait)) return std::nullopt;
  kp::pause(t::kBeforeComponentSave);
  std::optional<fs::path> saved = hooks.save_with_component(t::kComponentSaveTimeout);
  // The copy fallback runs only for nullopt. An empty path from the component skips it and is
  // turned into nullopt by the final check.
  if (!saved) saved = hooks.copy_from_preview_window();
  // Both closes run whether or not a file was obtained, and the album window is brought forward
  // only afterwards.
  hooks.close_preview_window();
  kp::pause(t::kBetweenPreviewCloses);
  hooks.close_preview_window();
  try {
    kp::current().SetForegroundWindow(hwnd_main);
  } catch (const std::exception&) {
  }
  return existing(saved);
}

}  // namespace kx::vendorgallery
