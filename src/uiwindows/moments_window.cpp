/*
 * Finds the Moments window's controls and scrolls its feed past a given post. scroll_past runs a
 * coarse phase, then a fine one; both compare a FeedView taken before a wheel step with one taken
 * after it, to learn whether the goal is reached or the feed has stopped moving. Posts are told
 * apart by runtime id.
 */
#include "uiwindows/moments_window.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/wait.hpp"
#include "uiwindows/texts.hpp"
#include "uiwindows/timings.hpp"

namespace kx::uiwindows {

namespace {

constexpr std::u32string_view kPostItemType = U"ListItemControl";

// What one look at the feed shows: the ids of the post items in order and
// where the first one stands.
struct FeedView {
  std::vector<RuntimeId> ids;
  IRect first;

  // The rectangle counts too: a step that shifts the first post without changing the ids is still
  // movement.
  bool operator==(const FeedView&) const = default;
  bool shows(const RuntimeId& id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  const RuntimeId& first_id() const {
    if (ids.empty()) throw std::out_of_range("the Moments feed shows no post");
    return ids.front();
  }
};

FeedView look(const ControlPtr& feed, Host& host) {
  FeedView view;
  std::vector<ControlPtr> items = post_items(feed, host);
  for (const ControlPtr& item : items) view.ids.push_back(item->RuntimeId());
  if (!items.empty()) view.first = items.front()->BoundingRectangle();
  return view;
}

// One scroll phase: wheel steps until `reached` holds for what the feed
// shows, a step moves nothing, or the step cap.
template <class Reached>
void scroll_phase(const ControlPtr& window, const ControlPtr& feed, const ControlPtr& comment_box, int notches,
                  double pause_after, Host& host, Reached reached) {
  uia::Wheel wheel;
  wheel.times = notches;
  FeedView before = look(feed, host);
  for (int step = 0; step < timings::kScrollStepCap; ++step) {
    if (present(comment_box)) comment_box->SendKeys(Text(texts::kEsc));
    window->WheelDown(wheel);
    FeedView now = look(feed, host);
    // Tested only after a wheel step, so a phase does not end on its starting view. Both callers'
    // conditions call first_id() first, so a feed without posts throws here.
    if (reached(now) || now == before) return;
    before = std::move(now);
    platform::pause(pause_after);
  }
}

}  // namespace

// The main child is looked up now and must exist; tools, feed and refresh are searches resolved
// when used.
MomentsControls moments_controls(const ControlPtr& window, Host& host) {
  ControlPtr main = first_unclassed_child(window);
  MomentsControls c;
  c.tools = main->Find(search_for(uia::ToolBarControl, std::nullopt, 1));
  c.feed = main->Find(search_for(uia::PaneControl, std::nullopt, 1));
  c.refresh = find(c.tools, uia::ButtonControl, translated(host, texts::kRefresh));
  return c;
}

std::vector<ControlPtr> post_items(const ControlPtr& feed, Host& host) {
  ControlPtr list = find(feed, uia::ListControl, translated(host, texts::kMomentsList));
  std::vector<ControlPtr> items;
  for (ControlPtr& child : list->GetChildren()) {
    if (child->ControlTypeName() == kPostItemType) items.push_back(std::move(child));
  }
  return items;
}

void scroll_past(const ControlPtr& window, const ControlPtr& feed, const RuntimeId& last_listed,
                 const ScrollSpeeds& speeds, Host& host) {
  ControlPtr comment_box = find(window, uia::EditControl, translated(host, texts::kComment));
  // With last_listed C, the view A, B, C scrolls on; C, D stops because C is first, and D, E stops
  // because C is gone.
  scroll_phase(window, feed, comment_box, speeds.coarse, timings::kCoarseScrollPause, host,
               [&](const FeedView& v) { return v.first_id() == last_listed || !v.shows(last_listed); });
  // Small steps then push C off the top, until a view such as D, E has another post first.
  scroll_phase(window, feed, comment_box, speeds.fine, timings::kFineScrollPause, host,
               [&](const FeedView& v) { return v.first_id() != last_listed; });
}

}  // namespace kx::uiwindows
