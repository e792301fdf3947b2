// A few helper threads that live as long as the module, shared by every
// thread that analyses: work split into tasks runs on the calling thread and
// on some of the helpers beside it.  No thread starts until work first asks
// for helpers, and never more than the most that any work asked for at
// once, however many analyses run, one after another or side by side.
//
// The calling thread takes tasks too and never waits for a helper to begin:
// helpers busy with other callers' work (or none at all: the pool closed, a
// thread that could not start, a child process after fork) only leave more
// of the tasks to the caller.  Task functions must not call into Python:
// the helpers never hold the interpreter's lock.
#pragma once

#include <functional>

namespace kx::chatlens {

// Runs task(0) .. task(count - 1), each once, on this thread and on up to
// `helpers` of the pool's threads, each taking the next task not yet taken,
// and returns when all are done.  An exception that a task lets out reaches
// the caller (the first one, once every task has finished).
void run_with_helpers(int count, unsigned helpers, const std::function<void(int)>& task);

// Stops the helpers and joins them (at interpreter exit: no helper outlives
// it); work asked for later runs on its calling thread alone.
void close_helper_pool();

}  // namespace kx::chatlens
