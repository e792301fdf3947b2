#include "chatlens/look/text_look.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/pixels/palette.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {
namespace {

constexpr int kRingPad = 2;                 // px around a line's box where its ground is sampled
constexpr double kGroundShare = 0.6;        // of the ring's pixels that show one ground
constexpr int kGroundEndColumns = 3;        // columns off a ground's colour that end it along a row
constexpr float kInkGapTolerances = 3.f;    // an ink pixel lies this many colour tolerances off its ground
constexpr double kDarkestInkShare = 0.1;    // of a line's ink pixels, the core of its glyphs
constexpr int kMinCjkForHeight = 1;         // glyphs of a line whose ink height counts
constexpr double kSameColumnPx = 3.0;       // px: two lines of one bubble start this close
constexpr double kMaxPitchOverBox = 1.8;    // the next line of a bubble starts within this many box heights
constexpr double kSameHeightShare = 0.2;    // two lines of one text differ in box height by less than this share
// Two blocks of message text differ in their glyphs' ink height by less
// than this share (one face, one size; a pixel either way).
constexpr double kBodyGlyphShare = 0.12;
constexpr double kCentreBandShare = 0.08;   // of the width: a centred row's middle lies this close to the midline
constexpr double kNicknameColumnGlyphs = 1.0;  // a nickname row starts this many glyph heights from the column edge
constexpr int kNeutralInkSpread = 24;       // max - min channel of neutral (grey) ink
// The background beyond a bubble's edge runs on this many box heights of
// its line (at least this many columns).
constexpr double kEdgeRunBoxes = 0.2;
constexpr int kMinEdgeRun = 2;
constexpr double kFillRunShare = 0.8;       // of the pixels from a line to its bubble's edge that show its fill
// ... or at least this share, when their mean shows the fill: a JPEG's
// ringing beside the glyphs and across the bubble's edge moves single
// pixels off the fill, never the run's mean; a quote's panel meets its bar
// and the bubble's own fill on the way, which move the mean off the panel.
constexpr double kFillRunMeanShare = 0.6;
// A line of message text at 100 %: the client's 14 px body font draws CJK
// glyphs 12 to 14 px tall (by the face), and the lines of a bubble 20 px
// apart whatever the face.
constexpr double kGlyphHAt100 = 13.0;
constexpr double kLinePitchAt100 = 20.0;

using Ground = Fill;

struct Line {
  const OcrBox* box;
  IRect rect;  // clipped to the image
  Ground ground;
  const BgrF* fill;  // the ground's colour
};

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  auto mid = v.begin() + v.size() / 2;
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

std::optional<BgrF> median_colour(const std::vector<BgrF>& colours) {
  if (colours.empty()) return std::nullopt;
  std::vector<double> b, g, r;
  for (const BgrF& c : colours) b.push_back(c.b), g.push_back(c.g), r.push_back(c.r);
  return BgrF{float(median(b)), float(median(g)), float(median(r))};
}

}  // namespace

IRect box_in_image(const OcrBox& box, const cv::Mat& bgr) {
  const IRect r = box_pixels(box);
  return {std::clamp(r.x1, 0, bgr.cols), std::clamp(r.y1, 0, bgr.rows), std::clamp(r.x2, 0, bgr.cols),
          std::clamp(r.y2, 0, bgr.rows)};
}

Fill ground_around(const cv::Mat& bgr, IRect r, const PageLook& look) {
  const int x1 = std::max(0, r.x1 - kRingPad), y1 = std::max(0, r.y1 - kRingPad);
  const int x2 = std::min(bgr.cols - 1, r.x2 + kRingPad), y2 = std::min(bgr.rows - 1, r.y2 + kRingPad);
  int received = 0, own = 0, background = 0, all = 0;
  const auto count = [&](int y, int x) {
    const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
    ++all;
    if (look.received_fill && look.same_colour(p[0], p[1], p[2], *look.received_fill)) ++received;
    else if (look.own_fill && look.same_colour(p[0], p[1], p[2], *look.own_fill)) ++own;
    else if (look.same_colour(p[0], p[1], p[2], look.background)) ++background;
  };
  for (int x = x1; x <= x2; ++x) count(y1, x), count(y2, x);
  for (int y = y1 + 1; y < y2; ++y) count(y, x1), count(y, x2);
  if (all == 0) return Fill::kNone;
  if (received >= kGroundShare * all) return Fill::kReceived;
  if (own >= kGroundShare * all) return Fill::kOwn;
  if (background >= kGroundShare * all) return Fill::kBackground;
  return Fill::kNone;
}

std::optional<BgrF> darkest_ink(const cv::Mat& bgr, IRect r, const BgrF& ground, float gap, bool neutral) {
  std::vector<std::pair<float, cv::Vec3b>> ink;
  for (int y = r.y1; y < r.y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x1; x < r.x2; ++x) {
      const cv::Vec3b& p = row[x];
      if (colour_gap(p[0], p[1], p[2], ground) <= gap) continue;
      if (neutral && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > kNeutralInkSpread) continue;
      ink.push_back({float(p[0]) + p[1] + p[2], p});
    }
  }
  if (ink.empty()) return std::nullopt;
  const std::size_t k = std::max<std::size_t>(1, std::size_t(ink.size() * kDarkestInkShare));
  std::nth_element(ink.begin(), ink.begin() + (k - 1), ink.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double sb = 0, sg = 0, sr = 0;
  for (std::size_t i = 0; i < k; ++i) sb += ink[i].second[0], sg += ink[i].second[1], sr += ink[i].second[2];
  return BgrF{float(sb / k), float(sg / k), float(sr / k)};
}

namespace {
double glyph_height(const cv::Mat& bgr, IRect r, const BgrF& ground, const BgrF& ink);
}  // namespace

double line_glyph_height(const cv::Mat& bgr, const OcrBox& box, const PageLook& look) {
  const IRect r = box_in_image(box, bgr);
  if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return 0.0;
  const cv::Rect ring(std::max(0, r.x1 - kRingPad), std::max(0, r.y1 - kRingPad),
                      std::min(bgr.cols, r.x2 + kRingPad) - std::max(0, r.x1 - kRingPad),
                      std::min(bgr.rows, r.y2 + kRingPad) - std::max(0, r.y1 - kRingPad));
  const BgrF all = mean_colour(bgr, ring), inner = mean_colour(bgr, cv::Rect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1));
  // The ring's own mean: the whole's sum less the box's.
  const double ring_n = double(ring.area()) - double(r.x2 - r.x1) * (r.y2 - r.y1);
  if (ring_n <= 0) return 0.0;
  const double box_n = double(r.x2 - r.x1) * (r.y2 - r.y1), all_n = ring.area();
  const BgrF ground{float((all.b * all_n - inner.b * box_n) / ring_n), float((all.g * all_n - inner.g * box_n) / ring_n),
                    float((all.r * all_n - inner.r * box_n) / ring_n)};
  const std::optional<BgrF> ink = darkest_ink(bgr, r, ground, kInkGapTolerances * look.colour_tolerance(), false);
  return ink ? glyph_height(bgr, r, ground, *ink) : 0.0;
}

bool line_in_big_print(const cv::Mat& bgr, const OcrBox& box, const PageLook& look) {
  return look.glyph_h > 0 && line_glyph_height(bgr, box, look) >= kBigPrintShare * look.glyph_h;
}

namespace {

std::vector<Line> placed_lines(const cv::Mat& bgr, const Boxes& boxes, const PageLook& look) {
  std::vector<Line> out;
  for (const OcrBox& box : boxes) {
    const IRect r = box_in_image(box, bgr);
    if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) continue;
    const Ground g = ground_around(bgr, r, look);
    const BgrF* fill = g == Ground::kReceived ? &*look.received_fill
                       : g == Ground::kOwn    ? &*look.own_fill
                       : g == Ground::kBackground ? &look.background
                                                  : nullptr;
    if (fill) out.push_back({&box, r, g, fill});
  }
  return out;
}

// The rows of the line's box that hold the glyphs' cores, first to last:
// pixels at least half as far from the ground as the line's darkest ink
// (past anti-aliased edges and a JPEG's ringing around the glyphs).
double glyph_height(const cv::Mat& bgr, IRect r, const BgrF& ground, const BgrF& ink) {
  const float core = kGlyphCoreShare * colour_gap(ink, ground);
  int top = -1, bottom = -1;
  for (int y = r.y1; y < r.y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x1; x < r.x2; ++x) {
      if (colour_gap(row[x][0], row[x][1], row[x][2], ground) <= core) continue;
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  return top < 0 ? 0.0 : double(bottom - top + 1);
}

double glyph_height(const cv::Mat& bgr, const Line& line, const BgrF& ink) {
  return glyph_height(bgr, line.rect, *line.fill, ink);
}

// The line's ink at its darkest; `neutral` keeps grey ones.
std::optional<BgrF> ink_colour(const cv::Mat& bgr, const Line& line, float gap, bool neutral) {
  return darkest_ink(bgr, line.rect, *line.fill, gap, neutral);
}

bool is_fill_line(const Line& l) { return l.ground == Ground::kReceived || l.ground == Ground::kOwn; }

// Is the mean of the column segment [y - 1, y + 1] at x the background?
bool background_at(const cv::Mat& bgr, int y, int x, const PageLook& look) {
  const int y1 = std::max(0, y - 1), y2 = std::min(bgr.rows, y + 2);
  return mean_shows_background(bgr, cv::Rect(x, y1, 1, y2 - y1), look);
}

// Does the background run on for `run` columns from x, in the direction
// `step`, on row y?
bool background_runs_from(const cv::Mat& bgr, int y, int x, int step, int run, const PageLook& look) {
  for (int i = 0; i < run; ++i, x += step) {
    if (x < 0 || x >= bgr.cols) return true;
    if (!background_at(bgr, y, x, look)) return false;
  }
  return true;
}

// How far the line's bubble reaches from its box, leftwards (`step` -1) or
// rightwards (+1): its edge, where the background begins and runs on (a
// JPEG's ringing beside the glyphs leaves pockets of the background's shade
// on the fill, a column or two wide).  Of the box's top, middle and bottom
// rows the one the bubble reaches least, past the tail beside one of them.
int fill_edge(const cv::Mat& bgr, const Line& line, int step, const PageLook& look) {
  const int start = step < 0 ? line.rect.x1 - 1 : line.rect.x2;
  const int run = std::max(kMinEdgeRun, int(std::lround(kEdgeRunBoxes * line.box->h())));
  int edge = step < 0 ? 0 : bgr.cols;
  for (const int y : {line.rect.y1, (line.rect.y1 + line.rect.y2) / 2, line.rect.y2 - 1}) {
    int x = start;
    while (x >= 0 && x < bgr.cols && !background_runs_from(bgr, y, x, step, run, look)) x += step;
    edge = step < 0 ? std::max(edge, x + 1) : std::min(edge, x);
  }
  return edge;
}

// The edge of the message column the line's bubble stands at, leftwards
// (`step` -1) or rightwards (+1): the bubble's edge on that side, where it
// hugs that side of the view more closely than the other.  None for a
// bubble of that fill that stands at the other column (an own file card
// drawn white, as the received bubbles are, reaching left of the middle).
std::optional<int> column_edge(const cv::Mat& bgr, const Line& line, int step, const PageLook& look) {
  const int near = fill_edge(bgr, line, step, look), far = fill_edge(bgr, line, -step, look);
  const int near_gap = step < 0 ? near : bgr.cols - near, far_gap = step < 0 ? bgr.cols - far : far;
  if (near_gap > far_gap) return std::nullopt;
  return near;
}

// Does the fill run on between two lines of one bubble, at the left edge
// of the upper one's box?
bool fill_joins(const cv::Mat& bgr, const Line& upper, const Line& lower, const PageLook& look) {
  const int x = std::max(0, upper.rect.x1 - 1);
  for (int y = upper.rect.y2; y < lower.rect.y1; ++y) {
    const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
    if (!look.same_colour(p[0], p[1], p[2], *upper.fill)) return false;
  }
  return true;
}

// The next line below `a` in its bubble: the nearest that starts in its
// column, of its height, on the fill that runs on between them; none when
// `a` is its bubble's last line.
const Line* next_line_in_bubble(const cv::Mat& bgr, const Line& a, const std::vector<const Line*>& body,
                                const PageLook& look) {
  const Line* next = nullptr;
  for (const Line* b : body) {
    const double dy = b->box->y1 - a.box->y1;
    if (dy <= 0 || dy > kMaxPitchOverBox * a.box->h() || b->ground != a.ground) continue;
    if (std::abs(b->box->x1 - a.box->x1) > kSameColumnPx) continue;
    if (std::abs(b->box->h() - a.box->h()) > kSameHeightShare * a.box->h()) continue;  // a file's size line
    if (!next || dy < next->box->y1 - a.box->y1) next = b;
  }
  return next && fill_joins(bgr, a, *next, look) ? next : nullptr;
}

// The rows a line's block spans: from the line up and down over the rows
// of its columns that are not the background (a bubble's fill, a picture's
// sheet between its lines of print), to the band of background round the
// block.  The lines of one bubble or of one picture (a page, a table's
// cells, a phone screen's bubbles) share it; the next message lies past a
// band of background.
std::pair<int, int> block_rows(const cv::Mat& bgr, const Line& line, const PageLook& look) {
  const cv::Rect r(line.rect.x1, line.rect.y1, line.rect.x2 - line.rect.x1, line.rect.y2 - line.rect.y1);
  const cv::Rect block = grown_to_own_rows(bgr, look, r, std::numeric_limits<int>::max());
  return {block.y, block.y + block.height};
}

// The lines on a fill, parted into the blocks they stand in, with the
// pitch from each line to the next one of its bubble.  A block of many
// lines (a picture holding small print, a long message) counts as one
// block, as a one-line bubble does.
struct BodyBlock {
  std::vector<const Line*> lines;
  std::vector<double> pitches;  // from a line's top to the next one's
};

std::vector<BodyBlock> body_blocks(const cv::Mat& bgr, const std::vector<const Line*>& body, const PageLook& look) {
  std::vector<BodyBlock> blocks;
  std::vector<std::pair<int, int>> spans;  // each block's rows
  std::unordered_map<const Line*, std::size_t> block_at;
  for (const Line* l : body) {
    const std::pair<int, int> rows = block_rows(bgr, *l, look);
    const auto known = std::find(spans.begin(), spans.end(), rows);
    const std::size_t i = known == spans.end() ? spans.size() : std::size_t(known - spans.begin());
    if (known == spans.end()) {
      spans.push_back(rows);
      blocks.emplace_back();
    }
    blocks[i].lines.push_back(l);
    block_at[l] = i;
  }
  for (const Line* l : body)
    if (const Line* next = next_line_in_bubble(bgr, *l, body, look); next && block_at[next] == block_at[l])
      blocks[block_at[l]].pitches.push_back(next->box->y1 - l->box->y1);
  return blocks;
}

// The median over the blocks of each block's median of `value` (a block
// with no value gives none): every block counts once, however many lines
// it holds.
template <typename Value>
double median_over_blocks(const std::vector<BodyBlock>& blocks, Value value) {
  std::vector<double> per_block;
  for (const BodyBlock& block : blocks) {
    std::vector<double> values = value(block);
    if (!values.empty()) per_block.push_back(median(std::move(values)));
  }
  return median(std::move(per_block));
}

// The display scale: what the lines' pitch tells, which no face changes;
// else what the glyphs' height tells (1 when neither is measured).
double display_scale(const PageLook& look) {
  if (look.line_pitch > 0) return look.line_pitch / kLinePitchAt100;
  if (look.glyph_h > 0) return look.glyph_h / kGlyphHAt100;
  return 1.0;
}

// Does the fill round the line run on to the background, leftwards from
// its box along its middle row?  A bubble's does; a panel drawn inside a
// bubble (a quote's) meets its bar and the bubble's own fill first.
bool fill_meets_background(const cv::Mat& bgr, const Line& line, const PageLook& look) {
  const int y = (line.rect.y1 + line.rect.y2) / 2;
  int passed = 0, on_fill = 0;
  double sb = 0, sg = 0, sr = 0;
  for (int x = line.rect.x1 - 1; x >= 0 && !background_at(bgr, y, x, look); --x, ++passed) {
    const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
    if (look.same_colour(p[0], p[1], p[2], *line.fill)) ++on_fill;
    sb += p[0], sg += p[1], sr += p[2];
  }
  if (passed == 0) return false;
  if (on_fill >= kFillRunShare * passed) return true;
  const BgrF mean{float(sb / passed), float(sg / passed), float(sr / passed)};
  return on_fill >= kFillRunMeanShare * passed && colour_gap(mean, *line.fill) <= look.colour_tolerance();
}

// The column where the ground under the line ends, walking right from the
// line along its middle row: the first of a few columns in a row that are
// not the ground's colour (the background, or the bubble round a quote's
// panel).
int ground_right_end(const cv::Mat& bgr, const Line& line, const PageLook& look) {
  const int y = (line.rect.y1 + line.rect.y2) / 2;
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  int end = line.rect.x2, off = 0;
  for (int x = line.rect.x2; x < bgr.cols && off < kGroundEndColumns; ++x) {
    if (look.same_colour(row[x][0], row[x][1], row[x][2], *line.fill)) {
      end = x + 1;
      off = 0;
    } else {
      ++off;
    }
  }
  return end;
}

// Do the lines on a ground stand where its bubbles can: the ground under
// some line on an own fill runs on right of the screenshot's middle and
// past the end of every received bubble whose line starts left of the
// middle (a card's flat colour in the received column ends where the
// received bubbles do; a short reply under a wide quote stands left of the
// middle in a bubble that reaches past it; a white page on the own side
// sets no received end); a received bubble's may stand anywhere (a wide
// window's chat pane lies right of a list).
bool on_ground_side(const cv::Mat& bgr, const std::vector<Line>& lines, const std::vector<const Line*>& on_ground,
                    Ground g, const PageLook& look) {
  if (g != Ground::kOwn) return true;
  int received_end = bgr.cols / 2;
  for (const Line& l : lines)
    if (l.ground == Ground::kReceived && l.rect.x1 < bgr.cols / 2)
      received_end = std::max(received_end, ground_right_end(bgr, l, look));
  return std::any_of(on_ground.begin(), on_ground.end(),
                     [&](const Line* l) { return ground_right_end(bgr, *l, look) > received_end; });
}

// How many OCR lines sit on the ground `g` (`as_bubble`: on a fill that
// runs on to the background, as a bubble's does)?
long lines_carried(const cv::Mat& bgr, const Boxes& boxes, Ground g, bool as_bubble, const PageLook& look) {
  const std::vector<Line> lines = placed_lines(bgr, boxes, look);
  std::vector<const Line*> on_ground;
  for (const Line& l : lines)
    if (l.ground == g && (!as_bubble || fill_meets_background(bgr, l, look))) on_ground.push_back(&l);
  return on_ground_side(bgr, lines, on_ground, g, look) ? static_cast<long>(on_ground.size()) : 0;
}

// The fill of `slot`'s kind: of the one measured and its runners-up (a
// large picture's flat white can outnumber the bubbles' fill, a quote's
// panel the fill of the bubble round it), the first that carries text as a
// bubble's fill does, else the first that carries any; none when no
// candidate carries text.  With `most_lines`, of those that carry text as
// a bubble's fill does, the one that carries the most lines (the first of
// equals): a received file card's white, which may cover more of the view
// than the text bubbles' white beside it, carries the card's few lines.
void keep_fill_with_text(const cv::Mat& bgr, const Boxes& boxes, Ground g, std::optional<BgrF> PageLook::*slot,
                         bool most_lines, PageLook& look) {
  if (!(look.*slot)) return;
  const long measured_lines = lines_carried(bgr, boxes, g, true, look);
  if (measured_lines > 0 && !most_lines) return;
  std::vector<BgrF> candidates{*(look.*slot)};
  const std::vector<BgrF> runners_up =
      g == Ground::kReceived ? received_fill_runners_up(bgr, look) : own_fill_runners_up(bgr, look);
  candidates.insert(candidates.end(), runners_up.begin(), runners_up.end());
  std::optional<BgrF> best = measured_lines > 0 ? look.*slot : std::nullopt;
  long best_lines = measured_lines;
  for (const BgrF& colour : runners_up) {
    look.*slot = colour;
    if (const long n = lines_carried(bgr, boxes, g, true, look); n > best_lines) best = colour, best_lines = n;
  }
  for (auto it = candidates.begin(); !best && it != candidates.end(); ++it) {
    look.*slot = *it;
    if (lines_carried(bgr, boxes, g, false, look) > 0) best = *it;
  }
  look.*slot = best;
}

// A fill that no OCR line sits on is no bubble's (a flat colour of a
// picture, an avatar); the look keeps only fills that carry text.  Without
// OCR lines the palette stands as measured.
void keep_fills_with_text(const cv::Mat& bgr, const Boxes& boxes, PageLook& look) {
  if (boxes.empty()) return;
  keep_fill_with_text(bgr, boxes, Ground::kReceived, &PageLook::received_fill, true, look);
  keep_fill_with_text(bgr, boxes, Ground::kOwn, &PageLook::own_fill, false, look);
}

}  // namespace

void measure_text_look(const cv::Mat& bgr, const Boxes& boxes, PageLook& look) {
  keep_fills_with_text(bgr, boxes, look);
  const std::vector<Line> lines = placed_lines(bgr, boxes, look);
  const float gap = kInkGapTolerances * look.colour_tolerance();
  std::vector<const Line*> body;
  std::vector<double> left_edges, right_edges;
  std::vector<BgrF> body_inks;
  std::unordered_map<const Line*, double> glyphs;
  const double mid = bgr.cols / 2.0;
  for (const Line& l : lines) {
    if (!is_fill_line(l)) continue;
    body.push_back(&l);
    if (l.ground == Ground::kReceived && l.box->cx() < mid)
      if (const auto edge = column_edge(bgr, l, -1, look)) left_edges.push_back(*edge);
    if (l.ground == Ground::kOwn && l.box->cx() > mid)
      if (const auto edge = column_edge(bgr, l, +1, look)) right_edges.push_back(*edge);
    const std::optional<BgrF> ink = ink_colour(bgr, l, gap, false);
    if (!ink) continue;
    body_inks.push_back(*ink);
    if (count_cjk(l.box->text) >= kMinCjkForHeight)
      if (const double h = glyph_height(bgr, l, *ink); h > 0) glyphs[&l] = h;
  }
  const std::vector<BodyBlock> blocks = body_blocks(bgr, body, look);
  const auto glyph_heights = [&glyphs](const BodyBlock& b) {
    std::vector<double> v;
    for (const Line* l : b.lines)
      if (auto it = glyphs.find(l); it != glyphs.end()) v.push_back(it->second);
    return v;
  };
  look.glyph_h = median_over_blocks(blocks, glyph_heights);
  // The box height of the lines of CJK glyphs (a line of Latin letters,
  // digits or marks stands lower), of any line where none has them.
  const auto box_heights = [](const BodyBlock& b, bool cjk_only) {
    std::vector<double> v;
    for (const Line* l : b.lines)
      if (!cjk_only || count_cjk(l->box->text) >= kMinCjkForHeight) v.push_back(l->box->h());
    return v;
  };
  look.body_box_h = median_over_blocks(blocks, [&](const BodyBlock& b) { return box_heights(b, true); });
  if (look.body_box_h <= 0) look.body_box_h = median_over_blocks(blocks, [&](const BodyBlock& b) { return box_heights(b, false); });
  // The pitch of the blocks whose lines stand the body's height (their
  // glyphs' ink where they show CJK, else their boxes): a picture's small
  // print lies closer.
  const auto of_body_height = [&](const BodyBlock& b) {
    if (const std::vector<double> g = glyph_heights(b); !g.empty() && look.glyph_h > 0)
      return std::abs(median(g) - look.glyph_h) <= kBodyGlyphShare * look.glyph_h;
    return std::abs(median(box_heights(b, false)) - look.body_box_h) <= kSameHeightShare * look.body_box_h;
  };
  look.line_pitch = median_over_blocks(
      blocks, [&](const BodyBlock& b) { return of_body_height(b) ? b.pitches : std::vector<double>{}; });
  look.body_ink = median_colour(body_inks);
  if (!left_edges.empty()) look.left_column_x = int(median(left_edges));
  if (!right_edges.empty()) look.right_column_x = int(median(right_edges));
  look.scale = display_scale(look);

  std::vector<BgrF> nickname_inks, centre_inks;
  std::vector<double> nickname_heights;
  const double band = kCentreBandShare * bgr.cols;
  const double column_slack = kNicknameColumnGlyphs * (look.glyph_h > 0 ? look.glyph_h : kGlyphHAt100);
  for (const Line& l : lines) {
    if (l.ground != Ground::kBackground) continue;
    if (std::abs(l.box->cx() - mid) <= band) {
      if (auto ink = ink_colour(bgr, l, gap, true)) centre_inks.push_back(*ink);
    } else if (look.left_column_x && std::abs(l.box->x1 - *look.left_column_x) <= column_slack) {
      nickname_heights.push_back(l.box->h());
      if (auto ink = ink_colour(bgr, l, gap, true)) nickname_inks.push_back(*ink);
    }
  }
  look.nickname_box_h = median(nickname_heights);
  look.nickname_ink = median_colour(nickname_inks);
  look.centre_ink = median_colour(centre_inks);
}

}  // namespace kx::chatlens
