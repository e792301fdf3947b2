/*
 * Runs one screenshot analysis from OCR boxes to rendered tree. `build_pseudo_tree` opens an
 * `AnalysisScope`, notes the page's look, settles the mode, hands the boxes to the session or
 * message analyser and renders the items into `out.text`. Message boxes first pass through a chain
 * of nickname and missed-line steps, each taking the previous step's output. Timings collect in
 * `meta.perf` along the way.
 */
#include "chatlens/tree/pseudo_tree.hpp"

#include <cmath>

#include "chatlens/bubbles/missed_bubble_lines.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/lists/message_list.hpp"
#include "chatlens/lists/mode_guess.hpp"
#include "chatlens/lists/pixel_prefetch.hpp"
#include "chatlens/lists/session_list.hpp"
#include "chatlens/look/measure_look.hpp"
#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/senders/lost_nickname_rows.hpp"
#include "chatlens/senders/merged_nickname_rows.hpp"
#include "chatlens/senders/nickname_heads.hpp"
#include "chatlens/tree/render.hpp"

namespace kx::chatlens {
namespace {

// Truncates toward zero: 10.9 gives 10 and -0.5 gives 0.
int int_of(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

std::optional<Text> requested_mode(TextView mode) {
  const Text m = py::lower(py::strip(mode.empty() ? TextView(U"auto") : mode));
  if (m == U"session" || m == U"会话" || m == U"会话列表") return Text(U"session");
  if (m == U"message" || m == U"msg" || m == U"消息" || m == U"消息列表") return Text(U"message");
  return std::nullopt;
}

PseudoTree build_pseudo_tree(const Boxes& given_boxes, const PreparedImage& image, TextView mode, FPoint origin,
                             const OcrEnginePtr& ocr_engine, double prepare_started) {
  // The mode guess and the analysis look at the same pixels: one memory.
  AnalysisScope scope(image.bgr);
  const Boxes& boxes = given_boxes;
  note_page_look(image.bgr, boxes);
  note_enterprise_rows_by_colour(image.bgr, boxes);
  PseudoTree out;
  PseudoTreeMeta& meta = out.meta;
  const double t1 = monotonic_seconds();
  meta.perf.emplace_back("prepare_ms", (t1 - prepare_started) * 1000.0);
  const std::optional<Text> asked = requested_mode(mode);
  // The mode is not guessed yet, so without a request this only forecasts whether a message list
  // is possible; lines that name a session list rule out the prefetch. `guess_mode` still has the
  // last word below.
  const bool may_list_messages = asked ? *asked == U"message" : !lines_name_session_list(boxes);
  if (may_list_messages && AnalysisScope::current()) prefetch_pixel_detections(image.bgr, scope);
  complete_page_look(image.bgr, boxes);
  meta.mode = asked ? *asked : guess_mode(boxes, int_of(image.w), int_of(image.h), image.bgr);
  const int ox = int_of(origin.x), oy = int_of(origin.y);
  // With origin (100, 50) and an 800 x 600 image this is {100, 50, 900, 650}.
  meta.list_rect = {ox, oy, ox + int_of(image.w), oy + int_of(image.h)};
  const FPoint size{image.w, image.h};
  // In session mode `t2` stays at `t1`, so "format_ms" covers the list analysis too and no
  // "analyze_ms" is written.
  double t2 = t1;
  if (meta.mode == U"session") {
    meta.items = analyze_session_list(boxes, image.bgr, origin, size);
  } else {
    // Nickname rows are a message list's: the analysis notes them itself,
    // after the rows the engine merged with the line under them, lost whole,
    // read in part or misread are read again, and the lines of a bubble it
    // missed whole read.
    const Boxes apart = split_merged_nickname_rows(boxes, image.bgr, ocr_engine, kMergedNicknameRowReadsPerAnalysis);
    const Boxes read = reread_partly_read_nickname_rows(
        read_lost_nickname_rows(apart, image.bgr, ocr_engine, kLostNicknameRowReadsPerAnalysis), image.bgr,
        ocr_engine, kNicknameRowRereadsPerAnalysis);
    const Boxes lines = read_missed_bubble_lines(read, image.bgr, ocr_engine, kMissedBubbleLineReadsPerAnalysis);
    meta.items = analyze_message_list(lines, image.bgr, origin, size, ocr_engine, &meta.perf);
    t2 = monotonic_seconds();
  }
  out.text = format_pseudo_tree(meta.items, meta.mode, meta.list_rect);
  const double t3 = monotonic_seconds();
  if (meta.mode == U"message") meta.perf.emplace_back("analyze_ms", (t2 - t1) * 1000.0);
  meta.perf.emplace_back("format_ms", (t3 - t2) * 1000.0);
  meta.item_count = visible_item_count(meta.items, meta.mode);
  // Counts the boxes as given, not the set that the nickname and missed-line steps produce.
  meta.box_count = static_cast<int>(boxes.size());
  return out;
}

}  // namespace kx::chatlens
