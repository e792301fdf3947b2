// Footer counts of the select page: "图片N" and "视频M" as the page writes
// them after its ticks.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "common/pysem/regex.hpp"
#include "goodsmemo/select_picker.hpp"

namespace kx::goodsmemo {

namespace {

// The number right after `word` at the start of the name ("图片12张" -> 12).
std::optional<long long> leading_count(const py::Regex& pattern, const py::Text& name) {
  const std::optional<py::Match> m = pattern.match(name);
  if (!m) return std::nullopt;
  // A digit run too long to convert counts as the largest int. Otherwise the overflow would reach
  // the caller's catch and the count would be lost.
  try {
    return py::to_int(m->group_or(1, py::Text()));
  } catch (const std::overflow_error&) {
    return INT32_MAX;
  }
}

}  // namespace

// Takes the largest number found for each kind, so texts "图片3" and "图片12" give 12 photos, whatever
// their order in the tree. A kind with no matching text stays at 0, which looks the same as a real
// count of zero.
std::pair<int, int> parse_selection_count_from_ui(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls) {
  static const py::Regex photos_pattern(py::T(R"(^图片(\d+))"));
  static const py::Regex videos_pattern(py::T(R"(^视频(\d+))"));
  const Controls list = controls ? *controls : get_controls_safe(env, hwnd, 3);
  long long photos = 0, videos = 0;
  for (const ControlPtr& ctrl : list) {
    try {
      const py::Text name = py::strip(ctrl->Name().value_or(py::Text()));
      if (name.empty()) continue;
      if (auto n = leading_count(photos_pattern, name)) {
        photos = std::max(photos, *n);
      } else if (auto v = leading_count(videos_pattern, name)) {
        videos = std::max(videos, *v);
      }
    } catch (const std::exception&) {
      continue;
    }
  }
  // The counts are held as long long, so they are capped before narrowing to int.
  return {static_cast<int>(std::min<long long>(photos, INT32_MAX)), static_cast<int>(std::min<long long>(videos, INT32_MAX))};
}

// The footer shows a running total, so the batch's share is the total less the count at its start:
// 12 now and 9 at the start give 3. A footer reading below the start gives 0, not a negative
// count.
int batch_photo_count(const Env& env, Hwnd hwnd, int batch_start_img, const std::optional<Controls>& controls) {
  return std::max(parse_selection_count_from_ui(env, hwnd, controls).first - batch_start_img, 0);
}

}  // namespace kx::goodsmemo
