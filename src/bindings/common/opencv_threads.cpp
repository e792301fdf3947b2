/*
 * Picks a thread count from two environment texts, bounds it by the core count and hands it to
 * OpenCV. Parsing and choosing work on their arguments alone; the environment and the library are
 * touched only in size_opencv_threads.
 */
#include "bindings/common/opencv_threads.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <opencv2/core/utility.hpp>

namespace kx::bind {

namespace {
// Cores beyond this many are not counted: no count of OpenCV threads needs
// more.
constexpr unsigned kMaxCountedCores = 1024;

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<int> parse_thread_count(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view s = trimmed(text);
  int value = -1;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use, so "4,2" yields 4 but is refused
  // because the end lies at the comma.
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
  return value;
}

int opencv_thread_count(unsigned cores, const char* kestrix_setting, const char* omp_setting) {
  const int machine = cores == 0 ? 1 : static_cast<int>(std::min(cores, kMaxCountedCores));
  std::optional<int> chosen = parse_thread_count(kestrix_setting);
  if (!chosen) chosen = parse_thread_count(omp_setting);
  // With 8 cores, "0" gives 1 and "64" gives 8; `machine` is at least 1, which keeps the clamp's
  // bounds in order.
  return std::clamp(chosen.value_or(kDefaultOpenCvThreads), 1, machine);
}

void size_opencv_threads() {
  const int wanted = opencv_thread_count(std::thread::hardware_concurrency(), std::getenv(kOpenCvThreadsVariable),
                                         std::getenv(kOmpThreadsVariable));
  if (cv::getNumThreads() != wanted) cv::setNumThreads(wanted);
}

}  // namespace kx::bind
