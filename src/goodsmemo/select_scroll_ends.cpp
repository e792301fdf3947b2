// The scroll pattern in small steps, and driving the select list to its
// top or bottom with the scroll step until it stops moving.
#include <exception>

#include "goodsmemo/flow_settings.hpp"
#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/select_picker.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {
namespace t = timing;
namespace uia = platform::uia;
}  // namespace

// Gives false without scrolling when the control has no scroll pattern or can't move vertically. A
// direction other than "down" scrolls up, and `times` of 0 on a scrollable control gives true.
bool scroll_via_scroll_pattern(const Env& env, const ControlPtr& target, const std::string& direction, int times) {
  try {
    const std::optional<uia::ScrollState> pattern = target->GetScrollPattern();
    if (!pattern || !pattern->vertically_scrollable) return false;
    const int step = direction == "down" ? uia::SmallIncrement : uia::SmallDecrement;
    bool ok = true;
    // Scroll stands left of `&&`, so a refused step doesn't cancel the ones after it; `ok` still
    // ends false if one of them failed.
    for (int i = 0; i < times; ++i) ok = target->Scroll(uia::NoAmount, step) && ok;
    sprint(env, "[Select] ScrollPattern " + direction + " x" + std::to_string(times) + " ok=" + (ok ? "True" : "False"));
    return ok;
  } catch (const std::exception& e) {
    sprint(env, std::string("[Select] ScrollPattern 失败: ") + e.what());
    return false;
  }
}

// Scrolls up until the lowest media edge stops moving up for kToTopSettled rounds in a row, or
// max_rounds runs out. Nothing is returned, so a caller can't tell which of the two ended it.
void scroll_select_page_to_top(const Env& env, Hwnd hwnd, int max_rounds) {
  sprint(env, "[Select] 滚到列表顶部");
  int previous = select_page_media_max_bottom(env, hwnd);
  int settled = 0;
  for (int i = 0; i < max_rounds; ++i) {
    scroll_select_page_step(env, hwnd, "up", std::nullopt, std::nullopt);
    debug_dump_select_page_controls(env, hwnd, "滚顶-round" + std::to_string(i), std::nullopt);
    const int current = select_page_media_max_bottom(env, hwnd);
    sprint(env, "[Select] 滚顶 round=" + std::to_string(i) + " media_bottom=" + std::to_string(current));
    // With previous 800, a reading of 650 resets the count to 0, while 650 again, or more, adds
    // one. A reading of 0 also resets it but leaves `previous` alone, so a screen without media
    // never becomes the mark to compare with.
    settled = (current > 0 && current >= previous) ? settled + 1 : 0;
    if (current > 0) previous = current;
    if (settled >= t::kToTopSettled) break;
  }
  platform::pause(t::kToTopPause);
}

// Each exit returns true, the round limit included, so the result doesn't prove that the bottom
// was reached.
bool scroll_select_page_to_bottom(const Env& env, Hwnd hwnd, int max_rounds) {
  sprint(env, "[Select] 开始滚到底部");
  focus_select_page(env, hwnd);
  int dead = 0;
  for (int i = 0; i < max_rounds; ++i) {
    const Probe before = select_scroll_probe(env, hwnd, get_controls_safe(env, hwnd, 3));
    scroll_select_page_step(env, hwnd, "down", std::nullopt, std::nullopt);
    // One fetch serves both the probe after the step and the bottom test, so the two judge the
    // same screen.
    const Controls controls = get_controls_safe(env, hwnd, 3);
    const Probe after = select_scroll_probe(env, hwnd, controls);
    const bool stagnant = scroll_list_stagnant(before, after, !(before == after));
    const bool at_bottom = select_list_at_bottom(env, hwnd, controls);
    dead = stagnant ? dead + 1 : 0;
    sprint(env, "[Select] 滚底 round=" + std::to_string(i) + " dead=" + std::to_string(dead) +
           " at_bottom=" + (at_bottom ? "True" : "False") + " probe=" + probe_text(after));
    // Being at the bottom counts only together with a round that changed nothing; without the
    // bottom sign, the run of unchanged rounds below has to end the loop.
    if (at_bottom && stagnant) {
      sprint(env, "[Select] 滚底：已贴底且列表不再变化，停止");
      break;
    }
    if (dead >= flow_settings().select_bottom_same_reads) {
      sprint(env, "[Select] 滚底：连续下滚无变化，停止");
      break;
    }
  }
  platform::pause(t::kToBottomPause);
  return true;
}

}  // namespace kx::goodsmemo
