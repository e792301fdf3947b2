#include "uiwindows/browser.hpp"

#include <string>

#include "platform/wait.hpp"
#include "uiwindows/texts.hpp"
#include "uiwindows/timings.hpp"

namespace kx::uiwindows {

namespace {

// The window's pane with an empty class name, among its children.
ControlPtr unclassed_pane(const ControlPtr& window) {
  uia::Search pane = search_for(uia::PaneControl, std::nullopt, 1);
  pane.class_name = Text{};
  return window->Find(pane);
}

// The pop-up pane the more button opens.
ControlPtr menu_pane(const ControlPtr& window) {
  uia::Search pane = search_for(uia::PaneControl);
  pane.class_name = Text(texts::kBrowserClass);
  return window->Find(pane);
}

ControlPtr tab_strip(const ControlPtr& window) { return window->Find(search_for(uia::TabControl)); }

// A square tab-strip child (the button beside the address bar), or null;
// a tab strip that is not there now is not waited for.
ControlPtr square_tab_button(const ControlPtr& window) {
  ControlPtr strip = tab_strip(window);
  if (!present(strip)) return nullptr;
  for (ControlPtr& child : strip->GetChildren()) {
    const IRect r = child->BoundingRectangle();
    if (r.height() == r.width()) return child;
  }
  return nullptr;
}

std::string forward_timeout_text() {
  return "“转发给朋友”在 " + std::to_string(static_cast<int>(timings::kForwardBudget)) + " 秒内没有出现";
}

}  // namespace

BrowserControls browser_controls(const ControlPtr& window) {
  return {find(unclassed_pane(window), uia::MenuItemControl, Text(texts::kMore)),
          find(unclassed_pane(window), uia::ButtonControl, Text(texts::kClose))};
}

bool open_url(const ControlPtr& window, const Text& url, Host& host) {
  const platform::Deadline budget(timings::kAddressBudget);
  while (!budget.expired()) {
    if (ControlPtr button = square_tab_button(window)) {
      button->Click();
      ControlPtr address = find(tab_strip(window), uia::EditControl, Text(texts::kAddressBar));
      host.set_clipboard_text(url);
      address->ShortcutPaste();
      address->SendKeys(Text(texts::kEnter));
      return true;
    }
    platform::pause(timings::kAddressPoll);
  }
  return false;
}

void click_forward_item(const ControlPtr& window, const ControlPtr& more) {
  const platform::Deadline budget(timings::kForwardBudget);
  for (;;) {
    if (budget.expired()) throw WaitTimeout(forward_timeout_text());
    more->Click();
    platform::pause(timings::kMenuOpenPause);
    ControlPtr item = find(menu_pane(window), uia::MenuItemControl, Text(texts::kForwardItem));
    if (present(item)) {
      item->Click();
      return;
    }
    // The menu that the click opened is dismissed; one that did not open
    // is not waited for.
    if (ControlPtr menu = menu_pane(window); present(menu)) menu->SendKeys(Text(texts::kEsc));
  }
}

}  // namespace kx::uiwindows
