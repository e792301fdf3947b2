/*
 * Gives short, doubtful OCR boxes a second reading and replaces their text where the new one is
 * preferred. Candidate indices are grouped into text rows, each row is read through up to two
 * strips of the page, and the readings are matched back to the boxes by horizontal position. The
 * strips span the full page width, so x values in a reading are compared with the boxes without
 * conversion. Limits on rows and engine calls bound the work, and the boxes keep their order and
 * geometry.
 */
#include "chatlens/flat/reocr_bands.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "chatlens/flat/band_decisions.hpp"
#include "chatlens/flat/band_decisions.hpp"
#include "chatlens/flat/band_decisions.hpp"
#include "chatlens/flat/reocr_engine.hpp"
#include "common/coordinates.hpp"

namespace kx::chatlens {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRowY1Gap = 14.0;      // px between tops of one text row
constexpr double kRowCyGap = 12.0;      // px between middles of one text row
constexpr std::size_t kMaxRows = 8;
constexpr int kMaxCalls = 12;
constexpr int kMinBand = 16;            // px: shorter bands are re-centred on the row
constexpr double kAtScore = 0.9;        // a confident "@" reading
constexpr double kReplaceScore = 0.85;  // a reading this sure may replace a box
constexpr double kReplacedMinScore = 0.99;
constexpr double kSpanMargin = 6.0;     // px a reading may miss the box by

struct Band {
  int top = 0, bottom = 0;
  friend bool operator==(const Band&, const Band&) = default;
};

// One text of a band, where it stands.
struct Reading {
  Text text;
  // The default marks an empty slot: even a reading without a score counts as 0 and beats it.
  double score = -1.0;
  double lo = 0.0, hi = 0.0;
  bool at() const { return !text.empty() && text[0] == U'@'; }
};

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

DynMap fresh_stats() {
  // All keys are set up front, so an early return still hands back a complete map.
  DynMap s;
  s.set("refine_candidates", 0);
  s.set("refine_bands", 0);
  s.set("refine_ocr_calls", 0);
  s.set("refine_replaced", 0);
  s.set("refine_ms", 0.0);
  return s;
}

std::vector<std::vector<std::size_t>> text_rows(const Boxes& boxes, std::vector<std::size_t> cand) {
  std::stable_sort(cand.begin(), cand.end(), [&](std::size_t a, std::size_t b) {
    return boxes[a].y1 != boxes[b].y1 ? boxes[a].y1 < boxes[b].y1 : boxes[a].x1 < boxes[b].x1;
  });
  std::vector<std::vector<std::size_t>> rows;
  for (std::size_t i : cand) {
    if (!rows.empty()) {
      // Each box is compared with the last one added, not with the row's first, so a slanted row
      // stays together: tops at 100, 110 and 120 form one row although its ends are 20 px apart.
      const OcrBox& prev = boxes[rows.back().back()];
      const OcrBox& b = boxes[i];
      if (std::abs(b.y1 - prev.y1) <= kRowY1Gap || std::abs(b.cy() - prev.cy()) <= kRowCyGap) {
        rows.back().push_back(i);
        continue;
      }
    }
    rows.push_back({i});
  }
  return rows;
}

// Builds a deep strip and a tighter one that starts slightly higher. On a tall page, a row from
// 100 to 116 gives the bands 100 to 136 and 98 to 128.
std::vector<Band> row_bands(const Boxes& boxes, const std::vector<std::size_t>& row, int H) {
  int T = static_cast<int>(std::trunc(boxes[row[0]].y1)), D = static_cast<int>(std::trunc(boxes[row[0]].y2));
  for (std::size_t i : row) {
    T = std::min(T, static_cast<int>(std::trunc(boxes[i].y1)));
    D = std::max(D, static_cast<int>(std::trunc(boxes[i].y2)));
  }
  const int M = static_cast<int>(std::floor((T + D) / 2.0));
  std::vector<Band> bands;
  for (Band b : {Band{std::max(0, T), std::min(H, std::max(D + 20, T + 28))},
                 Band{std::max(0, T - 2), std::min(H, D + 12)}}) {
    // Near the page's lower edge both bands can shrink to the same one, which is then kept once
    // and saves an engine call. With a page height of 200, a row from 190 to 198 gives only 180 to
    // 200.
    if (b.bottom - b.top < kMinBand) b = Band{std::max(0, M - 14), std::min(H, M + 18)};
    if (std::find(bands.begin(), bands.end(), b) == bands.end()) bands.push_back(b);
  }
  return bands;
}

std::optional<Reading> row_reading(const Dyn& row) {
  if (!row.is_list() || row.as_list().size() < 2) return std::nullopt;
  const DynList& cells = row.as_list();
  if (!cells[0].is_list() || cells[0].as_list().empty()) return std::nullopt;
  Reading r;
  r.lo = INFINITY;
  r.hi = -INFINITY;
  for (const Dyn& p : cells[0].as_list()) {
    if (!p.is_list() || p.as_list().empty() || !p.as_list()[0].is_number()) return std::nullopt;
    const double x = p.as_list()[0].as_number();
    // One bad corner drops the whole reading, since a span built from the remaining corners could
    // match the wrong box.
    if (!usable_coordinate(x)) return std::nullopt;
    r.lo = std::min(r.lo, x);
    r.hi = std::max(r.hi, x);
  }
  r.text = fix_at_mention_ocr_order(engine_row_text(row));
  if (r.text.empty()) return std::nullopt;
  // A missing score becomes 0, below the replacement limit, so such a reading can fill a slot but
  // cannot change a box.
  r.score = cells.size() >= 3 && cells[2].is_number() ? cells[2].as_number() : 0.0;
  return r;
}

std::vector<Reading> band_readings(const DynList& rows) {
  std::vector<Reading> out;
  for (const Dyn& row : rows)
    if (auto r = row_reading(row)) out.push_back(std::move(*r));
  return out;
}

bool overlaps_box(const Reading& r, const OcrBox& b) {
  // A box from 100 to 130 accepts a reading that ends at 94 or later and starts at 136 or earlier.
  return r.hi >= b.x1 - kSpanMargin && r.lo <= b.x2 + kSpanMargin;
}

// The unclaimed reading over the box: "@" first, then nearest, then surest.
std::optional<std::size_t> pick_for_box(const std::vector<Reading>& readings, const std::vector<bool>& claimed,
                                        const OcrBox& b) {
  std::optional<std::size_t> best;
  // The smallest key wins. The score is negated so that a surer reading sorts first, and on a full
  // tie the earlier reading stays.
  auto key = [&](const Reading& r) { return std::make_tuple(r.at() ? 0 : 1, std::abs((r.lo + r.hi) * 0.5 - b.cx()), -r.score); };
  for (std::size_t j = 0; j < readings.size(); ++j) {
    if (claimed[j] || !overlaps_box(readings[j], b)) continue;
    if (!best || key(readings[j]) < key(readings[*best])) best = j;
  }
  return best;
}

bool same_reading(const Reading& a, const Reading& b) {
  // The spans must touch as well, because the same word further along the row is separate print.
  return a.text == b.text && a.hi >= b.lo && b.hi >= a.lo;
}

}  // namespace

BandRefine flat_ocr_refine_short_box_texts(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& ocr_engine) {
  BandRefine out;
  out.stats = fresh_stats();
  // On this return replacements stays empty, so a caller must check had_candidates or the size
  // before indexing it by box.
  if (bgr.empty() || !ocr_engine || boxes.empty()) return out;
  const auto t0 = Clock::now();
  const int H = bgr.rows;
  std::vector<std::size_t> cand;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (flat_ocr_should_refine(boxes[i])) cand.push_back(i);
  out.stats.set("refine_candidates", static_cast<int>(cand.size()));
  if (cand.empty()) {
    out.stats.set("refine_ms", ms_since(t0));
    return out;
  }
  out.had_candidates = true;
  out.replacements.assign(boxes.size(), std::nullopt);
  const auto rows = text_rows(boxes, cand);
  int calls = 0, replaced = 0;
  for (std::size_t r = 0; r < rows.size() && r < kMaxRows; ++r) {
    // Eight rows of two bands could ask for 16 reads, so the limit of 12 can end the work after
    // six rows.
    if (calls >= kMaxCalls) break;
    const auto& row = rows[r];
    std::vector<Reading> best(row.size());
    for (const Band& band : row_bands(boxes, row, H)) {
      if (calls >= kMaxCalls) break;
      if (band.bottom <= band.top || bgr.cols == 0) continue;
      std::optional<DynList> answer = read_rows(*ocr_engine, reversed_channels(bgr.rowRange(band.top, band.bottom)));
      if (!answer) continue;
      // A strip that got no answer does not count towards the call limit.
      ++calls;
      const std::vector<Reading> readings = band_readings(*answer);
      // Claims hold within one band; the next band starts afresh so that it can improve on a box's
      // reading.
      std::vector<bool> claimed(readings.size(), false);
      for (std::size_t k = 0; k < row.size(); ++k) {
        const auto j = pick_for_box(readings, claimed, boxes[row[k]]);
        if (!j) continue;
        claimed[*j] = true;
        const Reading& cand_r = readings[*j];
        // A confident "@" takes the slot whatever score is there: "@A" at 0.91 from the second
        // band displaces "A" at 0.97 from the first.
        if ((cand_r.at() && cand_r.score >= kAtScore) || cand_r.score > best[k].score) best[k] = cand_r;
      }
      const bool all_at = std::all_of(best.begin(), best.end(), [](const Reading& b) { return b.at() && b.score >= kAtScore; });
      if (all_at) break;
    }
    // Claims were reset between bands, so two boxes may hold the same print read through different
    // strips; this list lets the first box alone take it.
    std::vector<Reading> given;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const OcrBox& b = boxes[row[k]];
      const Reading& rd = best[k];
      // Slots that found no reading still hold -1 and drop out here.
      if (rd.score < kReplaceScore || !flat_ocr_prefer_refined(b.text, rd.text)) continue;
      if (std::any_of(given.begin(), given.end(), [&](const Reading& g) { return same_reading(g, rd); })) continue;
      given.push_back(rd);
      // The box keeps its old corners, and its score is lifted to at least 0.99 whatever the
      // reading scored.
      out.replacements[row[k]] = OcrBox{fix_at_mention_ocr_order(rd.text), std::max(b.score, kReplacedMinScore),
                                        b.x1, b.y1, b.x2, b.y2};
      ++replaced;
    }
  }
  // Counts text rows, capped at eight, not the strips that were read.
  out.stats.set("refine_bands", static_cast<int>(std::min(rows.size(), kMaxRows)));
  out.stats.set("refine_ocr_calls", calls);
  out.stats.set("refine_replaced", replaced);
  out.stats.set("refine_ms", ms_since(t0));
  return out;
}

std::pair<Boxes, DynMap> flat_ocr_refine_short_boxes(const Boxes& boxes, const cv::Mat& bgr,
                                                     const OcrEnginePtr& ocr_engine) {
  BandRefine r = flat_ocr_refine_short_box_texts(boxes, bgr, ocr_engine);
  Boxes out = boxes;
  // Without candidates there are no replacements, so the loop does nothing and the boxes come back
  // unchanged.
  for (std::size_t i = 0; i < r.replacements.size(); ++i)
    if (r.replacements[i]) out[i] = *r.replacements[i];
  return {out, std::move(r.stats)};
}

}  // namespace kx::chatlens
