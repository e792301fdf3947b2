#include "chatlens/flat/split_nicknames.hpp"

#include <algorithm>
#include <optional>

#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "common/pysem/regex.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMaxGapLines = 1.0;      // line heights between the two boxes
constexpr double kMinSharedHeight = 0.6;  // of the lower box's height

const py::Regex& bracket_then_at() {
  static const py::Regex re(UR"(\s*[）)]\s*(@.+))");
  return re;
}
const py::Regex& closed_then_bracket() {
  static const py::Regex re(UR"((.+?[）)])\s*[（(]\s*)");
  return re;
}
const py::Regex& then_colon() {
  static const py::Regex re(UR"((.+?)\s*[：:]\s*)");
  return re;
}

// Do `left` and `right` stand side by side on one text line?
bool side_by_side(const OcrBox& left, const OcrBox& right) {
  const double h = std::min(left.y2 - left.y1, right.y2 - right.y1);
  if (h <= 0) return false;
  const double shared = std::min(left.y2, right.y2) - std::max(left.y1, right.y1);
  const double gap = right.x1 - left.x2;
  return shared >= kMinSharedHeight * h && gap >= -h * kMaxGapLines && gap <= h * kMaxGapLines;
}

// The box just left of `right` on its line, by index.
std::optional<std::size_t> left_neighbour(const Boxes& boxes, std::size_t right) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i == right || boxes[i].x1 >= boxes[right].x1 || !side_by_side(boxes[i], boxes[right])) continue;
    if (!best || boxes[i].x2 > boxes[*best].x2) best = i;
  }
  return best;
}

// The "@" part of a row, a remark's closing bracket that OCR put in front
// of it dropped ("）@微信"): the remark closes in the nickname box.
std::optional<Text> at_part(const Text& text) {
  const Text t = py::strip(text);
  if (py::startswith(t, U"@")) return t;
  if (auto m = bracket_then_at().fullmatch(t)) return m->group_or(1, U"");
  return std::nullopt;
}

// The nickname box's text less what OCR added where it meets the "@" part:
// a second bracket after the closed remark ("何琳（设计）（") or a colon
// ("陈静（仓库）：").  A nickname row has no colon before its "@".
Text nickname_part(const Text& text) {
  const Text t = py::strip(text);
  if (auto m = closed_then_bracket().fullmatch(t)) return py::strip(m->group_or(1, U""));
  if (auto m = then_colon().fullmatch(t)) return py::strip(m->group_or(1, U""));
  return t;
}

}  // namespace

Boxes flat_ocr_join_split_nickname_boxes(const Boxes& boxes, const cv::Mat& bgr) {
  Boxes out = boxes;
  std::vector<bool> gone(out.size(), false);
  for (std::size_t r = 0; r < out.size(); ++r) {
    if (gone[r]) continue;
    const std::optional<Text> at = at_part(out[r].text);
    if (!at) continue;
    const auto l = left_neighbour(out, r);
    if (!l || gone[*l]) continue;
    OcrBox nick = out[*l], company = out[r];
    nick.text = nickname_part(nick.text);
    company.text = *at;
    if (nick.text.empty()) continue;
    const Boxes line{nick, company};
    note_enterprise_rows_by_colour(bgr, line);  // the cleaned row's company colour, for the row test
    const Text joined = join_sender_line_boxes(line);
    if (!line_looks_like_sender(joined, line, bgr)) continue;
    OcrBox& keep = out[*l];
    keep = OcrBox{joined, std::min(keep.score, out[r].score), std::min(keep.x1, out[r].x1), std::min(keep.y1, out[r].y1),
                  std::max(keep.x2, out[r].x2), std::max(keep.y2, out[r].y2)};
    gone[r] = true;
  }
  Boxes kept;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!gone[i]) kept.push_back(out[i]);
  return kept;
}

}  // namespace kx::chatlens
