// The album windows: separate top-level "Chrome_WidgetWin_0" windows titled
// with an album's name. Listing, waiting and closing by escalation.
#pragma once

#include <vector>

#include "platform/platform.hpp"

namespace kx::vendorgallery {

using kx::platform::Hwnd;
using kx::platform::Text;

// The six album titles in order, and their four distinct lower-cased forms.
const std::vector<Text>& vendorgallery_titles();
const std::vector<Text>& vendorgallery_titles_lower();

// Is this a visible album window (class and title)? Throws on a failing
// query.
bool is_album_window(Hwnd hwnd);

// The visible album windows in enumeration order; empty when the
// enumeration fails.
std::vector<Hwnd> enum_vendorgallery_hwnds();

// The first album window within `timeout` s, or 0.
Hwnd search_vendorgallery_hwnd(double timeout);

// Every album window of the first enumeration that finds any, without
// duplicates; empty at the deadline.
std::vector<Hwnd> search_all_vendorgallery_hwnds(double timeout);

// WM_CLOSE, then Alt+F4 while it is in front, then ending its process when
// it is still an album window of a process that is neither this one nor the
// client's. Whether the window is gone; false at once for a handle that
// names no window (0, or negative).
bool close_single_vendorgallery_window(Hwnd target);

// Closes `hwnd_album` (any live window) and every album window open.
void close_vendorgallery_window(Hwnd hwnd_album, double timeout_search);

}  // namespace kx::vendorgallery
