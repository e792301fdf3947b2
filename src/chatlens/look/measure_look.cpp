#include "chatlens/look/measure_look.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/pixels/palette.hpp"
#include "chatlens/look/text_look.hpp"

namespace kx::chatlens {
namespace {

PageLook palette_and_text(const cv::Mat& bgr, const Boxes& boxes) {
  PageLook look;
  if (bgr.empty() || bgr.type() != CV_8UC3) return look;
  look.measured = true;
  measure_palette(bgr, look);
  measure_text_look(bgr, boxes, look);
  return look;
}

int median_of(std::vector<int> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// The median span of the tiles on one side.
std::optional<ColumnSpan> median_span(const std::vector<IRect>& tiles) {
  if (tiles.empty()) return std::nullopt;
  std::vector<int> x1, x2;
  for (const IRect& t : tiles) x1.push_back(t.x1), x2.push_back(t.x2);
  return ColumnSpan{median_of(x1), median_of(x2)};
}

// The side and columns of the avatar tiles, found with the look in force.
void add_avatars(const cv::Mat& bgr, PageLook& look) {
  const std::vector<IRect> tiles = find_avatar_tiles(bgr);
  if (tiles.empty()) return;
  std::vector<int> sides;
  std::vector<IRect> left, right;
  for (const IRect& t : tiles) {
    sides.push_back(std::min(t.x2 - t.x1, t.y2 - t.y1));
    ((t.x1 + t.x2) / 2 < bgr.cols / 2 ? left : right).push_back(t);
  }
  look.avatar_side = median_of(sides);
  look.left_avatars = median_span(left);
  look.right_avatars = median_span(right);
}

// The look with its avatars, and where the engine read letters on the
// tiles, its palette and text measured again without them: a letter tile
// in a bubble's fill holds a line as a bubble does, and would count among
// the bubbles' lines (their column edge, their glyphs).
PageLook with_avatars(const cv::Mat& bgr, const Boxes& boxes, PageLook look) {
  add_avatars(bgr, look);
  const Boxes off_tiles = drop_lines_read_on_tiles(boxes, find_avatar_tiles(bgr));
  if (off_tiles.size() == boxes.size()) return look;
  PageLook again = palette_and_text(bgr, off_tiles);
  again.avatar_side = look.avatar_side;
  again.left_avatars = look.left_avatars;
  again.right_avatars = look.right_avatars;
  return again;
}

}  // namespace

PageLook measure_page_look(const cv::Mat& bgr, const Boxes& boxes) {
  PageLook look = palette_and_text(bgr, boxes);
  if (!look.measured) return look;
  AnalysisScope scope(bgr);
  scope.set_look(look);
  return with_avatars(bgr, boxes, look);
}

void note_page_look(const cv::Mat& bgr, const Boxes& boxes) {
  if (AnalysisScope* scope = AnalysisScope::open_on_thread()) scope->set_look(palette_and_text(bgr, boxes));
}

void complete_page_look(const cv::Mat& bgr, const Boxes& boxes) {
  AnalysisScope* scope = AnalysisScope::open_on_thread();
  const PageLook* noted = scope ? scope->look_in_force() : nullptr;
  if (!noted || !noted->measured) return;
  scope->set_look(with_avatars(bgr, boxes, *noted));
}

}  // namespace kx::chatlens
