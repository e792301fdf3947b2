/*
 * Finds controls of a window by their displayed name, ranks them and clicks the best one that
 * accepts it. click_named_control first waits for the window, then wait_target_control polls
 * find_clickable_controls until something matches or the time runs out. When nothing turns up,
 * similar names can be logged to show what the window offered instead. Names are compared in the
 * form normalize_text gives them, on both sides. A control that throws while being read is
 * skipped, so one bad element does not spoil the walk.
 */
#include "goodsmemo/named_click.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "common/pysem/format.hpp"
#include "goodsmemo/text_filters.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
namespace uia = kx::platform::uia;
using kx::platform::now;
using kx::platform::pause;

namespace {

constexpr int kDefaultSimilarLimit = 40;
constexpr long kMaxLengthGap = 99;

// The first four fields are compared in this order, larger first, so an exact text control beats a
// button that merely contains the name.
struct Match {
  int name_grade;   // 2 exact, 1 contained
  int type_grade;   // button 4, text 3, image 2, other 1
  long closeness;   // 100 - length gap
  long long area;
  ControlPtr control;
};

int type_grade(int type) {
  switch (type) {
    case uia::ButtonControl: return 4;
    case uia::TextControl: return 3;
    case uia::ImageControl: return 2;
    default: return 1;
  }
}

// The candidate a key matches: exact ends the walk, a later contained one
// replaces an earlier one. Grade 0 when none matches.
std::pair<int, const Text*> matched_candidate(const Text& key, const Names& keys) {
  std::pair<int, const Text*> best{0, nullptr};
  for (const auto& c : keys) {
    if (c.empty()) continue;
    if (key == c) return {2, &c};
    // Containment runs one way: the control's name must contain the candidate, not the reverse.
    if (py::contains(key, c)) best = {1, &c};
  }
  return best;
}

// Keeps empty results in place; matched_candidate and dump_similar_control_names pass over them.
Names normalised(const Names& names) {
  Names out;
  for (const auto& n : names) out.push_back(normalize_text(n));
  return out;
}

}  // namespace

std::string names_text(const Names& names) { return py::repr_str_list(names); }

Controls find_clickable_controls(Hwnd hwnd, const Names& candidates) {
  const Names keys = normalised(candidates);
  std::vector<Match> matches;
  for (const auto& control : get_controls(hwnd)) {
    try {
      const Text key = normalize_text(name_of(*control));
      if (key.empty()) continue;
      const auto [grade, candidate] = matched_candidate(key, keys);
      if (grade == 0) continue;
      const IRect r = control->BoundingRectangle();
      // Inverted rectangles count as area 0, and the widening comes before the product so that it
      // cannot overflow an int.
      const long long area = static_cast<long long>(std::max(r.width(), 0)) * std::max(r.height(), 0);
      // Measures how much the control's name adds to the candidate: 12 characters against 8 give a
      // gap of 4 and a closeness of 96. Gaps of 99 or more all end at 1.
      const long gap = std::labs(static_cast<long>(key.size()) - static_cast<long>(candidate->size()));
      matches.push_back({grade, type_grade(control->ControlType()), 100 - std::min(gap, kMaxLengthGap), area, control});
    } catch (const std::exception&) {
    }
  }
  // Tying the fields with > sorts best first; full ties keep the order in which get_controls
  // listed them.
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return std::tie(a.name_grade, a.type_grade, a.closeness, a.area) >
           std::tie(b.name_grade, b.type_grade, b.closeness, b.area);
  });
  Controls out;
  for (auto& m : matches) out.push_back(m.control);
  return out;
}

// Looser than the click search: a name counts when it contains a seed or is contained in one. The
// log shows the stripped name rather than the normalised key, and duplicates are judged by that
// shown text.
void dump_similar_control_names(const Env& env, Hwnd hwnd, const Names& seed_words, int limit) {
  Names seeds;
  for (const auto& w : normalised(seed_words))
    if (!w.empty()) seeds.push_back(w);
  if (seeds.empty()) return;
  Names kept;
  for (const auto& control : get_controls(hwnd)) {
    try {
      const Text name = py::strip(name_of(*control));
      const Text key = normalize_text(name);
      if (key.empty()) continue;
      const bool similar = std::any_of(seeds.begin(), seeds.end(), [&](const Text& s) {
        return py::contains(key, s) || py::contains(s, key);
      });
      if (similar) kept.push_back(name);
    } catch (const std::exception&) {
    }
  }
  if (kept.empty()) return;
  Names taken;
  for (const auto& name : kept) {
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    taken.push_back(name);
    if (static_cast<long>(taken.size()) >= limit) break;
  }
  env.log.d("相近控件名: " + names_text(taken));
}

Controls wait_target_control(const Env& env, Hwnd hwnd, const Names& candidates, double timeout,
                             bool dump_similar) {
  const std::string shown = names_text(candidates);
  env.log.d("等待目标控件: " + shown + ", timeout=" + num(timeout) + "s");
  const platform::Deadline deadline(timeout);
  double last_log = 0.0;
  while (!deadline.expired()) {
    // This wait has its own time-out, so a window that is not ready goes straight back to the
    // deadline test. The deadline is looked at only between rounds, so the call can run somewhat
    // past it.
    if (!wait_controls_ready(env, hwnd, timing::kTargetReadyTimeout, timing::kTargetReadyMinControls)) continue;
    Controls found = find_clickable_controls(hwnd, candidates);
    if (!found.empty()) {
      env.log.d("已找到目标控件: " + shown + ", count=" + std::to_string(found.size()));
      return found;
    }
    if (now() - last_log >= timing::kProgressEvery) {
      env.log.d("目标控件未出现，继续等待: " + shown);
      last_log = now();
    }
    pause(timing::kTargetPollPause);
  }
  env.log.d("未找到控件: " + shown);
  if (!dump_similar) return {};
  dump_similar_control_names(env, hwnd, candidates, kDefaultSimilarLimit);
  // The full label as a seed misses names that share just one word with it. Its separate words
  // catch those too: 保存 finds a control called 保存图片.
  if (!candidates.empty() && py::contains(candidates.front(), U"下载保存全部"))
    dump_similar_control_names(env, hwnd, {U"下载", U"保存", U"全部"}, kDefaultSimilarLimit);
  if (!candidates.empty() && py::contains(candidates.front(), U"选择内容下载保存到本地"))
    dump_similar_control_names(env, hwnd, {U"选择", U"下载", U"保存", U"本地"}, kDefaultSimilarLimit);
  return {};
}

namespace {

// Success means that the action did not throw; whether the page reacted is not checked.
template <class Action>
bool succeeds(Action&& action) {
  try {
    action();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Click, else DoubleClick, else Invoke, else focus and Enter.
bool click_by_any_means(uia::Control& c) {
  if (succeeds([&] { c.Click(); })) return true;
  if (succeeds([&] { c.DoubleClick(); })) return true;
  if (succeeds([&] {
        // Thrown only to be caught by succeeds, which turns a control without Invoke into a failed
        // attempt and moves on to the keyboard.
        if (!c.HasInvoke()) throw std::runtime_error("no Invoke");
        c.Invoke();
      }))
    return true;
  return succeeds([&] {
    c.SetFocus();
    c.SendKeys(U"{Enter}");
  });
}

}  // namespace

bool click_named_control(const Env& env, Hwnd hwnd, const Names& candidates, double wait_after, double timeout) {
  // This wait is capped and comes on top of the search below, which gets the full time-out again.
  if (!wait_window_ready(env, hwnd, std::min(timeout, timing::kSettleCap))) return false;
  const Controls targets = wait_target_control(env, hwnd, candidates, timeout);
  if (targets.empty()) return false;
  // Best match first; the next one is tried only if all four ways failed on this one. The pause
  // follows a successful click alone.
  for (const auto& target : targets) {
    if (click_by_any_means(*target)) {
      pause(wait_after);
      return true;
    }
  }
  env.log.d("控件点击失败: " + names_text(candidates));
  return false;
}

}  // namespace kx::goodsmemo
