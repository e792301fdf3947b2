#include "chatlens/layout/avatars.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr const char* kTilesQuestion = "avatar_tiles";  // the analysis memory's name for the tiles

constexpr double kEdgeStripShare = 0.15;  // an avatar lies within this share of the width from an edge
constexpr int kMinTileSide = 20, kMaxTileSide = 80;  // px, in a screenshot of no measured look
// In a screenshot of measured look: the client's avatars are 16 to 48 px
// at 100 %; these bounds leave room for an error of the scale estimate.  A
// larger square patch in the edge strip is a small picture or sticker (a
// chat shown without avatars, or a picture right of its sender's avatar).
// Where the look could not measure the scale, the larger side of a
// screenshot of no measured look stands.
constexpr double kMinTileSideAt100 = 12.0, kMaxTileSideAt100 = 54.0;
constexpr double kMaxTileAspect = 1.25;   // longer side over shorter side of a square tile
constexpr double kMinTileFill = 0.6;      // share of the tile's box its colour covers (a letter takes the rest)
constexpr int kLightLevel = 200;          // all channels above, nearly neutral: white bubble or background
constexpr int kNeutralSpread = 30;
constexpr int kBrightBubbleGreen = 225;   // a sent bubble's light green is at least this bright (a green avatar is darker)
constexpr int kPaleBubbleBlueRed = 170;   // a sent bubble's pale blue keeps its red above this (a blue avatar is darker)
constexpr int kEdgeColourTolerance = 6;  // per channel, a pixel of the row's own background
constexpr double kRunsOnShare = 0.3;      // share of a patch's rows whose colour goes on past the strip
// How far right of an avatar the first text of its bubble may start, as a
// share of the avatar's side: the gap where the bubble's tail sits and the
// bubble's padding (the client: 10 px and 12 px beside a 34 px avatar), with
// room to spare.
constexpr double kBubbleTextStartShare = 0.9;
// An avatar stands nearer its edge of the view than its own side (the
// client: 14 px from the edge, 34 px wide); a square icon inside a bubble
// stands further in.
constexpr double kMaxEdgeMarginShare = 0.75;
// A small avatar keeps the client's margin all the same: up to this far
// from the edge at 100 %, scaled; a bubble's icon stands beyond the avatar
// column and the bubble's padding, much further in.
constexpr double kMaxEdgeMarginAt100 = 24.0;
constexpr double kOnTileShare = 0.5;      // of a rect's area a tile covers: the rect is that tile
constexpr double kOnGroundRingShare = 0.5;  // of the pixels round a tile at least on the background
constexpr int kRingOffset = 3;              // px from the tile's edge to the ring its ground is read on
constexpr double kAvatarColumnSlackAt100 = 2.0;  // px a line read on a tile may reach past the tiles' column
// Of the band this many tile sides wide beside a tile, towards the view's
// middle, at least this share shows no background where the tile heads a
// message (a sticker's margin of background may stand first).
constexpr int kBesideTileSides = 2;
constexpr double kBesideMessageShare = 0.1;
// Of a letter tile in a bubble's fill, at least this share shows the fill
// (its letter and the letter's blend with the fill take the rest).
constexpr double kTileFillShare = 0.5;

// The smallest and largest side of a tile in this screenshot.
struct TileSides {
  int lo = kMinTileSide, hi = kMaxTileSide;
};

TileSides tile_sides(const PageLook& look) {
  if (!look.measured) return {};
  const int largest = int(std::ceil(look.px(kMaxTileSideAt100)));
  return {std::min(kMinTileSide, int(look.px(kMinTileSideAt100))),
          look.scale_measured() ? largest : std::max(kMaxTileSide, largest)};
}

// Is the pixel the chat background, a received bubble or a sent bubble?  A
// light neutral pixel is the background or a received bubble; a sent
// bubble shows the own fill the look measured (or its blend with the
// background along the bubble's edge and tail), or where none was measured
// the client's light green or blue (a green or blue avatar is darker).
bool is_chat_colour(std::uint8_t b, std::uint8_t g, std::uint8_t r, const PageLook& look) {
  const int lo = std::min({b, g, r}), hi = std::max({b, g, r});
  if (lo > kLightLevel && hi - lo < kNeutralSpread) return true;
  if (look.own_fill) return is_fill_edge_blend(cv::Vec3b(b, g, r), *look.own_fill, look);
  return (g > kBrightBubbleGreen && is_sent_green(b, g, r)) || (r > kPaleBubbleBlueRed && is_sent_blue(b, g, r));
}

// Is the pixel the row's own background: the colour at the view's outer
// edge in that row (a selected or pinned session row's shade as well), which
// no avatar or picture reaches?
bool is_row_background(const cv::Vec3b& p, const cv::Vec3b& edge) {
  return std::abs(int(p[0]) - int(edge[0])) <= kEdgeColourTolerance &&
         std::abs(int(p[1]) - int(edge[1])) <= kEdgeColourTolerance &&
         std::abs(int(p[2]) - int(edge[2])) <= kEdgeColourTolerance;
}

#if CV_SIMD128
constexpr int kLanes = 16;  // 8-bit pixels in a vector register

// is_off_tile of sixteen pixels of a row whose edge colour is `edge`, given
// as blue, green and red planes, where the look measured no own fill: 0xFF
// in the lanes of the pixels off a tile.
cv::v_uint8x16 off_tile_lanes(const cv::v_uint8x16& b, const cv::v_uint8x16& g, const cv::v_uint8x16& r,
                              const cv::Vec3b& edge) {
  const auto all = [](int v) { return cv::v_setall_u8(static_cast<std::uint8_t>(v)); };
  const cv::v_uint8x16 lo = cv::v_min(cv::v_min(b, g), r), hi = cv::v_max(cv::v_max(b, g), r);
  const cv::v_uint8x16 light = (lo > all(kLightLevel)) & (all(kNeutralSpread) > cv::v_sub_wrap(hi, lo));
  const cv::v_uint8x16 bubble = ((g > all(kBrightBubbleGreen)) & sent_green_lanes(b, g, r)) |
                                ((r > all(kPaleBubbleBlueRed)) & sent_blue_lanes(b, g, r));
  const cv::v_uint8x16 near = all(kEdgeColourTolerance + 1);
  const cv::v_uint8x16 row_background = (near > cv::v_absdiff(b, all(edge[0]))) &
                                        (near > cv::v_absdiff(g, all(edge[1]))) &
                                        (near > cv::v_absdiff(r, all(edge[2])));
  return light | bubble | row_background;
}
#endif

bool is_off_tile(const cv::Mat& image_bgr, int y, int x, bool right_strip, const PageLook& look) {
  const cv::Vec3b& p = image_bgr.at<cv::Vec3b>(y, x);
  const cv::Vec3b& edge = image_bgr.at<cv::Vec3b>(y, right_strip ? image_bgr.cols - 1 : 0);
  return is_chat_colour(p[0], p[1], p[2], look) || is_row_background(p, edge);
}

bool is_square_tile(const cv::Rect& r, int area, TileSides sides) {
  const int lo = std::min(r.width, r.height), hi = std::max(r.width, r.height);
  return lo >= sides.lo && hi <= sides.hi && hi <= kMaxTileAspect * lo && area >= kMinTileFill * r.width * r.height;
}

// Does the patch stand off the chat background, as a glyph on a bubble's
// fill or on a quote panel does?  An avatar stands on the background (a
// session row's own shade included), beside its bubble.
bool stands_off_the_background(const cv::Mat& image_bgr, const cv::Rect& r, bool right_strip, const PageLook& look) {
  if (!look.measured) return false;
  const int d = kRingOffset;  // past a JPEG's ringing round the tile's edge
  const cv::Rect ring =
      cv::Rect(r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d) & cv::Rect(0, 0, image_bgr.cols, image_bgr.rows);
  int on_ground = 0, all = 0;
  const auto count = [&](int y, int x) {
    ++all;
    const cv::Vec3b& p = image_bgr.at<cv::Vec3b>(y, x);
    const cv::Vec3b& edge = image_bgr.at<cv::Vec3b>(y, right_strip ? image_bgr.cols - 1 : 0);
    on_ground += is_background_pixel(p, look) || is_row_background(p, edge);
  };
  for (int x = ring.x; x < ring.x + ring.width; ++x) count(ring.y, x), count(ring.y + ring.height - 1, x);
  for (int y = ring.y + 1; y < ring.y + ring.height - 1; ++y) count(y, ring.x), count(y, ring.x + ring.width - 1);
  return all > 0 && on_ground < kOnGroundRingShare * all;
}

// Does the patch in rows `r` go on in the image's column `column`?
bool runs_on_in(const cv::Mat& image_bgr, int column, const cv::Rect& r, bool right_strip, const PageLook& look) {
  int on = 0;
  for (int y = r.y; y < r.y + r.height; ++y) on += !is_off_tile(image_bgr, y, column, right_strip, look);
  return on > kRunsOnShare * r.height;
}

// How many columns the patch `r` (image pixels) goes on past `from`,
// stepping by `step` (+1 rightwards, -1 leftwards); none when it goes on
// past the largest tile, as a picture does.
std::optional<int> columns_past(const cv::Mat& image_bgr, int from, int step, const cv::Rect& r, bool right_strip,
                                int max_side, const PageLook& look) {
  for (int k = 0; r.width + k <= max_side; ++k) {
    const int column = from + step * k;
    if (column < 0 || column >= image_bgr.cols) return k;
    if (!runs_on_in(image_bgr, column, r, right_strip, look)) return k;
  }
  return std::nullopt;
}

// Does tile `a` stand wholly further from the view's edge than tile `b`?
bool stands_beyond(const IRect& a, const IRect& b, bool right_strip) {
  return right_strip ? a.x2 <= b.x1 : a.x1 >= b.x2;
}

// The avatars of one side stand in one column by the view's edge: a square
// patch of the strip that stands wholly further in than another one is a
// small picture or sticker beside its sender's avatar, no avatar.
void drop_tiles_beyond_others(std::vector<IRect>& found, bool right_strip) {
  const std::vector<IRect> all = found;
  std::erase_if(found, [&](const IRect& t) {
    return std::any_of(all.begin(), all.end(), [&](const IRect& o) { return stands_beyond(t, o, right_strip); });
  });
}

// Does the view show something other than the chat background right
// beside the tile `r`, towards the view's middle, in the tile's rows: the
// bubble, picture or nickname row of the message the avatar heads?  A
// short bubble of the chat's fill at the view's edge in a chat shown
// without avatars has only the background beside it.
bool heads_a_message(const cv::Mat& image_bgr, const cv::Rect& r, bool right_strip, const PageLook& look) {
  const int x1 = right_strip ? std::max(0, r.x - kBesideTileSides * r.width) : r.x + r.width;
  const int x2 = right_strip ? r.x : std::min(image_bgr.cols, r.x + r.width + kBesideTileSides * r.width);
  if (x2 <= x1) return false;
  return background_share(image_bgr, cv::Rect(x1, r.y, x2 - x1, r.height), look) <= 1.0 - kBesideMessageShare;
}

// The share of the pixels of `r` that show the fill the most of them show
// of the received and own fills.
double main_fill_share(const cv::Mat& image_bgr, const cv::Rect& r, const PageLook& look) {
  int received = 0, own = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    const cv::Vec3b* row = image_bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x; x < r.x + r.width; ++x) {
      const Fill f = fill_of(row[x], look);
      received += f == Fill::kReceived;
      own += f == Fill::kOwn;
    }
  }
  return double(std::max(received, own)) / std::max(1, r.area());
}

// The letter tiles in the fill of a bubble (a green own avatar beside green
// bubbles, a white one beside white bubbles), which the chat-colour mask of
// add_strip_tiles passes over: square patches of `mask` (the strip [x0,
// x1)'s pixels of one kind) mostly of a measured bubble fill (the letter
// takes the rest), at an avatar's margin from the view's edge, on the
// background, with a message beside them, and apart from the tiles found.
void add_tiles_of_mask(const cv::Mat& image_bgr, const cv::Mat& mask, int x0, int x1, const PageLook& look,
                       std::vector<IRect>& tiles) {
  const TileSides sides = tile_sides(look);
  const bool right_strip = x0 > 0;
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
  for (int i = 1; i < n; ++i) {
    const cv::Rect whole(x0 + stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                         stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
    if (whole.x <= x0 && x0 > 0) continue;  // runs on past the strip: a bubble or a picture
    if (whole.x + whole.width >= x1 && x1 < image_bgr.cols) continue;
    const int side = std::max(whole.width, whole.height);
    const double max_margin = std::max(kMaxEdgeMarginShare * side, look.px(kMaxEdgeMarginAt100));
    if ((right_strip ? image_bgr.cols - (whole.x + whole.width) : whole.x) > max_margin) continue;
    cv::Rect judged = whole;
    if (whole.y <= 0 || whole.y + whole.height >= image_bgr.rows) judged.height = std::max(whole.height, whole.width);
    // The letter's ink and its blend with the fill are the tile's too.
    const double area = 1.0 - background_share(image_bgr, whole, look);
    if (!is_square_tile(judged, static_cast<int>(area * judged.area()), sides)) continue;
    if (main_fill_share(image_bgr, whole, look) < kTileFillShare) continue;
    if (stands_off_the_background(image_bgr, whole, right_strip, look)) continue;
    if (!heads_a_message(image_bgr, whole, right_strip, look)) continue;
    const IRect tile{whole.x, whole.y, whole.x + whole.width, whole.y + whole.height};
    if (lies_on_any(tile, tiles, kOnTileShare)) continue;
    tiles.push_back(tile);
  }
}

// The fill tiles (see add_tiles_of_mask) in the masks of each fill's pixels,
// then in the mask of the pixels off the background less its columns
// shorter than a glyph: there a bubble's tail that touches the tile beside
// it goes.  Only the columns of the strip where a tile can stand (its
// largest side past its largest margin from the view's edge) are read.
void add_fill_tiles(const cv::Mat& image_bgr, int x0, int x1, const PageLook& look, std::vector<IRect>& tiles) {
  if (!look.measured || !look.scale_measured() || !(look.received_fill || look.own_fill)) return;
  const int largest = tile_sides(look).hi;
  const int reach = largest + static_cast<int>(std::max(kMaxEdgeMarginShare * largest, look.px(kMaxEdgeMarginAt100))) + 1;
  if (x0 > 0) x0 = std::max(x0, image_bgr.cols - reach);
  else x1 = std::min(x1, reach);
  if (x1 <= x0) return;
  const cv::Mat strip = image_bgr(cv::Range::all(), cv::Range(x0, x1));
  for (const Fill fill : {Fill::kReceived, Fill::kOwn})
    if (fill == Fill::kOwn ? look.own_fill : look.received_fill)
      add_tiles_of_mask(image_bgr, fill_mask(strip, fill, look), x0, x1, look, tiles);
  cv::Mat off_background;
  cv::bitwise_not(fill_mask(strip, Fill::kBackground, look), off_background);
  const int tall = std::max(1, static_cast<int>(look.glyph_unit()));
  cv::morphologyEx(off_background, off_background, cv::MORPH_OPEN,
                   cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, tall)));
  add_tiles_of_mask(image_bgr, off_background, x0, x1, look, tiles);
}

void add_strip_tiles(const cv::Mat& image_bgr, int x0, int x1, std::vector<IRect>& tiles) {
  const PageLook look = page_look();  // the workers below see no analysis of their own
  const TileSides sides = tile_sides(look);
  if (x1 - x0 < sides.lo) return;
  const bool right_strip = x0 > 0;  // the row's edge colour is then at the view's right edge
  const bool fixed_colours = !look.own_fill;  // the vector lanes know the client's usual fills only
  const cv::Mat strip = image_bgr(cv::Range::all(), cv::Range(x0, x1));
  cv::Mat mask(strip.rows, strip.cols, CV_8U);
  cv::parallel_for_(cv::Range(0, strip.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      auto* m = mask.ptr<std::uint8_t>(y);
      int x = 0;
#if CV_SIMD128
      const cv::Vec3b& edge = image_bgr.at<cv::Vec3b>(y, right_strip ? image_bgr.cols - 1 : 0);
      const std::uint8_t* p = image_bgr.ptr<std::uint8_t>(y) + 3 * x0;
      for (; fixed_colours && x + kLanes <= strip.cols; x += kLanes) {
        cv::v_uint8x16 b, g, r;
        cv::v_load_deinterleave(p + 3 * x, b, g, r);
        cv::v_store(m + x, ~off_tile_lanes(b, g, r, edge));
      }
#endif
      for (; x < strip.cols; ++x) m[x] = is_off_tile(image_bgr, y, x0 + x, right_strip, look) ? 0 : 255;
    }
  });
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
  std::vector<IRect> found;
  for (int i = 1; i < n; ++i) {
    const cv::Rect r(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                     stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
    // A patch cut by the strip's inner side is followed past it: a picture
    // goes on beyond the largest tile, a tile ends a few columns further.
    cv::Rect whole(x0 + r.x, r.y, r.width, r.height);
    const double fill = double(stats.at<int>(i, cv::CC_STAT_AREA)) / std::max(1, r.area());
    if (r.x <= 0 && x0 > 0) {
      const std::optional<int> more = columns_past(image_bgr, x0 - 1, -1, whole, right_strip, sides.hi, look);
      if (!more) continue;
      whole.x -= *more;
      whole.width += *more;
    }
    if (r.x + r.width >= strip.cols && x1 < image_bgr.cols) {
      const std::optional<int> more = columns_past(image_bgr, x1, +1, whole, right_strip, sides.hi, look);
      if (!more) continue;
      whole.width += *more;
    }
    // A tile cut by the view's top or bottom edge is judged by its width.
    cv::Rect judged = whole;
    if (whole.y <= 0 || whole.y + whole.height >= image_bgr.rows) judged.height = std::max(whole.height, whole.width);
    if (!is_square_tile(judged, static_cast<int>(fill * judged.area()), sides)) continue;
    if (stands_off_the_background(image_bgr, whole, right_strip, look)) continue;
    found.push_back({whole.x, whole.y, whole.x + whole.width, whole.y + whole.height});
  }
  drop_tiles_beyond_others(found, right_strip);
  tiles.insert(tiles.end(), found.begin(), found.end());
}

}  // namespace

std::vector<IRect> find_avatar_tiles(const cv::Mat& image_bgr) {
  if (image_bgr.empty()) return {};
  return detect_once<std::vector<IRect>>(kTilesQuestion, image_bgr, [&] {
    std::vector<IRect> tiles;
    const int strip = static_cast<int>(image_bgr.cols * kEdgeStripShare);
    add_strip_tiles(image_bgr, 0, strip, tiles);
    add_strip_tiles(image_bgr, image_bgr.cols - strip, image_bgr.cols, tiles);
    const PageLook look = page_look();
    add_fill_tiles(image_bgr, 0, strip, look, tiles);
    add_fill_tiles(image_bgr, image_bgr.cols - strip, image_bgr.cols, look, tiles);
    return tiles;
  });
}

void adopt_avatar_tiles(const cv::Mat& image_bgr, std::vector<IRect> tiles) {
  if (!image_bgr.empty()) detect_once<std::vector<IRect>>(kTilesQuestion, image_bgr, [&] { return std::move(tiles); });
}

int largest_avatar_side(const PageLook& look) { return tile_sides(look).hi; }

IRect cut_off_avatar_tiles(IRect rect, const std::vector<IRect>& tiles) {
  for (const IRect& t : tiles) {
    if (t.y2 <= rect.y1 || rect.y2 <= t.y1 || t.x2 <= rect.x1 || rect.x2 <= t.x1) continue;
    const bool reaches_left_tile = rect.x1 >= t.x1 && rect.x1 < t.x2 && rect.x2 > t.x2;
    const bool reaches_right_tile = rect.x2 <= t.x2 && rect.x2 > t.x1 && rect.x1 < t.x1;
    if (reaches_left_tile) rect.x1 = t.x2;
    if (reaches_right_tile) rect.x2 = t.x1;
  }
  return rect;
}

bool lies_on_avatar_tile(IRect rect, const std::vector<IRect>& tiles) { return lies_on_any(rect, tiles, kOnTileShare); }

MeasuredColumnEdges column_edges_beside_avatars(const std::vector<IRect>& tiles, double img_w) {
  MeasuredColumnEdges edges;
  edges.img_w = img_w;
  for (const IRect& t : tiles) {
    const double side = std::max(t.x2 - t.x1, t.y2 - t.y1);
    const double max_edge_margin = std::max(kMaxEdgeMarginShare * side, page_look().px(kMaxEdgeMarginAt100));
    const bool at_left = (t.x1 + t.x2) * 0.5 < img_w * 0.5;
    if ((at_left ? t.x1 : img_w - t.x2) > max_edge_margin) continue;
    const double gap = kBubbleTextStartShare * side;
    if (at_left) {
      edges.left_avatar_x2 = std::max(edges.left_avatar_x2.value_or(0.0), static_cast<double>(t.x2));
      edges.left_edge_max = std::max(edges.left_edge_max.value_or(0.0), t.x2 + gap);
    } else {
      edges.right_avatar_x1 = std::min(edges.right_avatar_x1.value_or(img_w), static_cast<double>(t.x1));
      edges.right_edge_min = std::min(edges.right_edge_min.value_or(img_w), t.x1 - gap);
    }
  }
  return edges;
}

Boxes drop_lines_on_tiles(const Boxes& boxes, const std::vector<IRect>& tiles) {
  if (tiles.empty()) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes) {
    const bool on_tile = std::any_of(tiles.begin(), tiles.end(), [&](const IRect& t) {
      return t.x1 <= b.cx() && b.cx() < t.x2 && t.y1 <= b.cy() && b.cy() < t.y2;
    });
    if (!on_tile) out.push_back(b);
  }
  return out;
}

namespace {

// The share of `line` that the tiles cover together (tiles do not overlap):
// a line the engine read down a column of tiles, their letters one after
// the other, lies on several of them.
double share_on_tiles(IRect line, const std::vector<IRect>& tiles) {
  const double area = double(line.x2 - line.x1) * (line.y2 - line.y1);
  if (area <= 0) return 0.0;
  double covered = 0.0;
  for (const IRect& t : tiles) covered += static_cast<double>(intersection_area(line, t));
  return covered / area;
}

}  // namespace

Boxes drop_lines_read_on_tiles(const Boxes& boxes, const std::vector<IRect>& tiles) {
  if (tiles.empty()) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes) {
    const IRect line = box_pixels(b);
    // The centre on a tile, or, for a line down a column of them, in the
    // column of a tile the line reaches into.
    const bool centre_on_tile = std::any_of(tiles.begin(), tiles.end(), [&](const IRect& t) {
      const bool in_column = t.x1 <= b.cx() && b.cx() < t.x2;
      const bool in_rows = t.y1 <= b.cy() && b.cy() < t.y2;
      return in_column && (in_rows || (t.y1 < line.y2 && line.y1 < t.y2 && line.height() > t.height()));
    });
    if (!centre_on_tile || share_on_tiles(line, tiles) < kOnTileShare) out.push_back(b);
  }
  return out;
}

Boxes drop_lines_in_avatar_columns(const Boxes& boxes, const PageLook& look) {
  const double slack = look.px(kAvatarColumnSlackAt100);
  // Within the tiles' column and outside the message column that the
  // bubbles beside them start or end at.
  const auto on_left = [&](const OcrBox& b) {
    return look.left_avatars && look.left_column_x && look.left_avatars->x1 - slack <= b.x1 &&
           b.x2 <= look.left_avatars->x2 + slack && b.x2 <= *look.left_column_x;
  };
  const auto on_right = [&](const OcrBox& b) {
    return look.right_avatars && look.right_column_x && look.right_avatars->x1 - slack <= b.x1 &&
           b.x2 <= look.right_avatars->x2 + slack && b.x1 >= *look.right_column_x;
  };
  Boxes out;
  for (const OcrBox& b : boxes)
    if (!on_left(b) && !on_right(b)) out.push_back(b);
  return out;
}

}  // namespace kx::chatlens
