// The interpreter lock, let go around C++ work and taken back for calls into
// Python, in a form that survives the interpreter's shutdown.
//
// While the interpreter finalizes, CPython ends a thread that takes the lock
// back from inside the attempt (from inside C++ frames that aborts the
// process), and the process then tears down what C++ work may still be
// using.  So each module counts the work that let go of the lock, and an
// exit handler (registered at the module's import) lets no new such work
// start (its thread waits, without the lock, for the process to end) and
// waits for the work under way to finish, while the interpreter still runs:
// a daemon thread still analysing when the host exits no longer crashes the
// exit.  A thread that would take the lock back once the interpreter
// finalizes waits instead for the process to end.
#pragma once

#include <Python.h>

namespace kx::bind {

// Whether the interpreter is shutting down.
bool interpreter_finalizing();

// Never returns: the thread sleeps until the process ends.
[[noreturn]] void wait_for_process_end();

// Lets go of the lock for its lifetime (a call guard, or a scope); once the
// module's exit handler has run, it lets go of the lock for good.
class GilRelease {
 public:
  GilRelease();
  ~GilRelease();
  GilRelease(const GilRelease&) = delete;
  GilRelease& operator=(const GilRelease&) = delete;

 private:
  PyThreadState* state_;
};

// Takes the lock for its lifetime, on any thread.
class GilAcquire {
 public:
  GilAcquire() {
    if (interpreter_finalizing()) wait_for_process_end();
    state_ = PyGILState_Ensure();
  }
  ~GilAcquire() { PyGILState_Release(state_); }
  GilAcquire(const GilAcquire&) = delete;
  GilAcquire& operator=(const GilAcquire&) = delete;

 private:
  PyGILState_STATE state_;
};

// Registers this module's exit handler (module set-up calls it once).
void finish_released_work_at_exit();

}  // namespace kx::bind
