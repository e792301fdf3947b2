// Whether the note page has settled: a signature text of the window's
// controls, read again and again until it stops changing.
#pragma once

#include "goodsmemo/archive.hpp"
#include "goodsmemo/env.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo {

// Polls the signature every 0.5 s until `stable_checks` repeats of one
// non-empty signature, then waits 3 s more and answers true; false once
// `timeout` seconds have passed. Shared by the note downloaders: it keeps
// no state and prints through `trace`.
bool wait_for_content_load(platform::Hwnd hwnd, double timeout, int stable_checks, const Trace& trace);

}  // namespace kx::goodsmemo
