// Whether the note page has settled: a signature text of the window's
// controls, read again and again until it stops changing.
#pragma once

#include <string>

#include "goodsmemo/flow_timings.hpp"

#include "goodsmemo/archive.hpp"
#include "goodsmemo/env.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo {

// Polls the signature every 0.5 s until `stable_checks` repeats of one
// non-empty signature, then waits 3 s more and answers true; false once
// `timeout` seconds have passed. Shared by the note downloaders: it keeps
// no state and prints through `trace`.
// How a downloader's variant of the wait reads: its tag, whether it notes
// each change of the signature, the settle time and its line.
struct ContentLoadStyle {
  std::string tag = "[GoodsMemoV2] ";
  bool note_changes = true;
  double settle = timing::kContentSettle;
  std::string settled_line = "页面内容已稳定，额外等待3秒确保完全加载...";
};
bool wait_for_content_load(platform::Hwnd hwnd, double timeout, int stable_checks, const Trace& trace,
                           const ContentLoadStyle& style = {});

}  // namespace kx::goodsmemo
