// The thread count of the OpenCV that the extension modules link (the
// system's library, apart from the host's cv2).  Left alone, it starts a
// worker per core; the modules' OpenCV work (frame conversion, crops of a
// screenshot) is small or bound by memory bandwidth, and it shares the
// process with the OCR engine's own pools, so more workers only spin
// against those.  The count is set once, when the first such module loads:
//
//   KESTRIX_OPENCV_THREADS=N   N threads (0 and 1 alike: every call runs on
//                              the caller's thread);
//   else OMP_NUM_THREADS=N     the caller's general cap, honoured as well;
//   else                       kDefaultOpenCvThreads.
//
// Whichever way it is chosen, the count is at most one per core: OpenCV's
// pool does not survive a count of millions (it faults while starting the
// workers, or while stopping them at exit), and a worker beyond the cores
// only waits for one.  A value that is no whole number of at least 0 counts
// as unset.
#pragma once

#include <optional>

namespace kx::bind {

inline constexpr const char* kOpenCvThreadsVariable = "KESTRIX_OPENCV_THREADS";
inline constexpr const char* kOmpThreadsVariable = "OMP_NUM_THREADS";
// Two workers already saturate memory bandwidth in a full-screen colour
// conversion; more only wake for nothing.
inline constexpr int kDefaultOpenCvThreads = 2;

// A thread count as the environment gives it: a whole number of at least 0
// with nothing around it but blanks; no value for anything else.
std::optional<int> parse_thread_count(const char* text);

// The count, from 1 to the machine's cores, for a machine of `cores` cores
// (0 when unknown: one core) given the two variables' texts (nullptr when
// unset).
int opencv_thread_count(unsigned cores, const char* kestrix_setting, const char* omp_setting);

// Sizes the linked OpenCV's threads as above.  Harmless to call again: a
// count already in force is not set a second time (setting it would rebuild
// OpenCV's thread arena under whatever runs in it).
void size_opencv_threads();

}  // namespace kx::bind
