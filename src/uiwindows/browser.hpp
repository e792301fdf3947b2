// The client's built-in browser ("Chrome_WidgetWin_0" titled "微信"): its
// more and close controls, the address bar and the forward menu item.
#pragma once

#include "uiwindows/controls.hpp"

namespace kx::uiwindows {

struct BrowserControls {
  ControlPtr more;   // the "更多" menu item of the window's unclassed pane
  ControlPtr close;  // the "关闭" button of that pane
};

// The two controls as searches under the browser window, looked up when used.
BrowserControls browser_controls(const ControlPtr& window);

// Pastes `url` into the address bar and presses Enter once the tab strip
// shows a square button (clicked first); false when none came in time.
bool open_url(const ControlPtr& window, const Text& url, Host& host);

// Opens the more menu until its forward item shows, then clicks it, which
// opens the client's contact picker; WaitTimeout when it never shows.
void click_forward_item(const ControlPtr& window, const ControlPtr& more);

}  // namespace kx::uiwindows
