#include "bindings/common/gil.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include "bindings/common/pybind.hpp"

namespace kx::bind {
namespace {

// The longest the exit handler waits for work under way (an analysis of a
// large screenshot with its crop reads takes a few seconds at most).
constexpr auto kLongestWait = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(2);

std::atomic<int> released_work{0};      // scopes of this module that let go of the lock
std::atomic<bool> exit_started{false};  // the exit handler has run

void finish_released_work() {
  exit_started = true;
  PyThreadState* state = PyEval_SaveThread();
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  while (released_work.load() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  PyEval_RestoreThread(state);
}

}  // namespace

bool interpreter_finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

void wait_for_process_end() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

GilRelease::GilRelease() {
  ++released_work;
  state_ = PyEval_SaveThread();
  if (exit_started.load()) {
    // Only daemon threads run once the exit handlers do: this one starts no
    // new work and waits, without the lock, for the process to end.
    --released_work;
    wait_for_process_end();
  }
}

GilRelease::~GilRelease() {
  --released_work;
  if (interpreter_finalizing()) wait_for_process_end();
  PyEval_RestoreThread(state_);
}

void finish_released_work_at_exit() {
  pyb::module_::import("atexit").attr("register")(
      pyb::cpp_function([] { finish_released_work(); }, pyb::name("_finish_released_work")));
}

}  // namespace kx::bind
