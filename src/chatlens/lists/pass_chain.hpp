// The last stage of the message-list analysis: one fixed sequence of repair
// passes over the item list (merges, splits, recoveries, pruning, sides and
// senders), between a first and a final sort by position.
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/lists/perf_log.hpp"

namespace kx::chatlens {

class AnalysisContext;

// Runs the chain over the analysis's state; writes "postprocess_ms" into
// `perf_out` when given.
Items run_message_pass_chain(Items items, AnalysisContext& ctx, PerfLog* perf_out = nullptr);

}  // namespace kx::chatlens
