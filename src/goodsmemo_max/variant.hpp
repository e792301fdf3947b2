// What makes the pro note's downloader a variant of the note downloader:
// the window it looks for, how its dialog folder line reads, and how its
// content wait, restart prompt and close report. Each is the shared
// service's parameter set, filled for the pro note.
#pragma once

#include "goodsmemo/env.hpp"
#include "goodsmemo/page_signature.hpp"
#include "goodsmemo/restart_close.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo/window_search.hpp"

namespace kx::goodsmemo_max {

using kx::goodsmemo::Env;

inline constexpr const char* kTag = "[GoodsMemoMax] ";

const kx::goodsmemo::WindowLook& window_look();
const kx::goodsmemo::SaveAsLook& save_as_look();
kx::goodsmemo::Trace trace_of(const Env& env);
kx::goodsmemo::ContentLoadStyle content_load_style();
kx::goodsmemo::PromptStyle prompt_style();
kx::goodsmemo::CloseStyle close_style(const Env& env);

// The pro note's window test.
bool miniapp_window_matches(kx::platform::Hwnd hwnd);

}  // namespace kx::goodsmemo_max
