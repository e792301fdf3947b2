// Controls found by name: the match rule and ranking, the wait for a
// named control, the click through a chain of fall-backs, and the dump of
// similar names when a control never shows.
#pragma once

#include <vector>

#include "goodsmemo/controls.hpp"

namespace kx::goodsmemo {

using Names = std::vector<Text>;

// Matching controls, best first: exact before contained name, then button,
// text, image, other; then closeness in length; then area.
Controls find_clickable_controls(Hwnd hwnd, const Names& candidates);
void dump_similar_control_names(const Env& env, Hwnd hwnd, const Names& seed_words, int limit);
// `dump_similar`: on failure, log the names of controls like the sought ones.
Controls wait_target_control(const Env& env, Hwnd hwnd, const Names& candidates, double timeout,
                             bool dump_similar = true);
bool click_named_control(const Env& env, Hwnd hwnd, const Names& candidates, double wait_after, double timeout);

// ['a', 'b'] for log lines.
std::string names_text(const Names& names);

}  // namespace kx::goodsmemo
