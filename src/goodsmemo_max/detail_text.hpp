// The pro note's title and body from the window's UI Automation controls:
// the detail page begins after its anchor ("来自…", else "反馈与投诉"); the
// first useful text after it is the title, the next the body.
#pragma once

#include <set>
#include <utility>

#include "goodsmemo/env.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo_max {

using kx::goodsmemo::Env;
using kx::goodsmemo::Text;
using kx::goodsmemo::TextView;
using Controls = std::vector<kx::platform::uia::ControlPtr>;

// The 28 page-chrome texts, before normalisation, in table order.
const std::vector<Text>& ui_text_skip_texts();
// Their normalised forms and the empty text.
const std::set<Text>& ui_text_skip_keys();

// Is the text page chrome rather than note content?
bool is_unwanted_text(TextView text);

// Index of the anchor element, or -1.
long find_anchor_index(const Env& env, const Controls& controls);

// (title, body), each stripped; empty when not found.
std::pair<Text, Text> extract_title_and_content(const Env& env, kx::platform::Hwnd hwnd);

}  // namespace kx::goodsmemo_max
