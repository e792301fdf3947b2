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

}  // namespace

PageLook measure_page_look(const cv::Mat& bgr, const Boxes& boxes) {
  PageLook look = palette_and_text(bgr, boxes);
  if (!look.measured) return look;
  AnalysisScope scope(bgr);
  scope.set_look(look);
  add_avatars(bgr, look);
  return look;
}

void note_page_look(const cv::Mat& bgr, const Boxes& boxes) {
  if (AnalysisScope* scope = AnalysisScope::open_on_thread()) scope->set_look(palette_and_text(bgr, boxes));
}

void complete_page_look(const cv::Mat& bgr) {
  AnalysisScope* scope = AnalysisScope::open_on_thread();
  const PageLook* noted = scope ? scope->look_in_force() : nullptr;
  if (!noted || !noted->measured) return;
  PageLook look = *noted;
  add_avatars(bgr, look);
  scope->set_look(look);
}

}  // namespace kx::chatlens
