/*
 * Turns raw OCR lines, with the screenshot where there is one, into a chat tree and its counters.
 * Lines are moved to view coordinates, the page's look and nickname rows are noted from the
 * pixels, and a fixed table of passes then repairs, rereads or drops lines. What is left is
 * sorted, walked into sender segments and emitted as items, or becomes one picture item when no
 * segment has a believable sender. One stats map travels through the passes and the emission. The
 * order matters: the walk relies on the pixel notes, and one pass replaces that whole map.
 */
#include "chatlens/flat/builder_tree.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chatlens/bubbles/fill_short_bubbles.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/lists/media_blocks.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/look/measure_look.hpp"
#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/sender_column.hpp"
#include "chatlens/flat/body_lines.hpp"
#include "chatlens/tree/render.hpp"
#include "chatlens/core/crop_engine.hpp"
#include "chatlens/flat/builder_emit.hpp"
#include "chatlens/flat/reocr_bands.hpp"
#include "chatlens/flat/reocr_system_gaps.hpp"
#include "chatlens/flat/slots_classify.hpp"
#include "chatlens/flat/cut_nickname_rows.hpp"
#include "chatlens/flat/flat_items.hpp"
#include "chatlens/flat/injected_pictures.hpp"
#include "chatlens/flat/nickname_heads.hpp"
#include "chatlens/flat/split_nicknames.hpp"
#include "chatlens/intake/ocr_parse.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/senders/lost_nickname_rows.hpp"
#include "chatlens/senders/merged_nickname_rows.hpp"
#include "chatlens/senders/nickname_heads.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/context/step_trace.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kEmptySlotOcrRuns = 3;  // crop OCR runs per build for empty slots
// Limit handed to the system-gap fill; the number the fill reports back is added to
// extra_ocr_calls.
constexpr int kSystemGapsPerBuild = 1;
constexpr int kNicknameHeadReads = 4;    // crop OCR runs per build for rows starting right of the nickname column


// Sets each counter to zero up front, so the record has these keys even when no pass runs, as in a
// build without a screenshot.
DynMap fresh_refine_stats(bool refine_short) {
  DynMap s;
  for (const char* key : {"refine_candidates", "refine_bands", "refine_ocr_calls", "refine_replaced"}) s.set(key, 0);
  s.set("refine_ms", 0.0);
  s.set("refine_enabled", refine_short);
  s.set("empty_slot_recover", 0);
  s.set("system_gap_recover", 0);
  s.set("extra_ocr_calls", 0);
  return s;
}

// Reads a counter whatever its stored type: a missing key or a text gives 0 and a bool gives 1 or
// 0, so sums never fail on a map that another function filled.
double number_or_zero(const DynMap& m, const char* key) {
  const Dyn* v = m.find(key);
  if (!v) return 0.0;
  if (v->is_number()) return v->as_number();
  if (v->is_bool()) return v->as_bool() ? 1.0 : 0.0;
  return 0.0;
}

// Chat times that OCR read with a full-width colon or blanks, written the normal way.
Boxes renormalised_times(Boxes boxes) {
  for (OcrBox& b : boxes) {
    const Text nt = normalize_chat_time_ocr(b.text);
    // Only the text changes, and only when the normal form is non-empty, differs from the stripped
    // line and passes as a time. A message that merely contains a full-width colon keeps its
    // wording.
    if (!nt.empty() && nt != py::strip(b.text) && is_time_text(nt)) b.text = nt;
  }
  return boxes;
}

// Both sides must still be above zero once cut to whole pixels, so a width of 0.4 counts as no
// size at all.
bool has_size(const std::optional<FPoint>& s) { return s && trunc_px(s->x) > 0 && trunc_px(s->y) > 0; }

// Uses the picture's width when it is at least one pixel, whatever the height; otherwise the span
// of the lines. Lines from x 40 to 300 and from 90 to 620 give 580. The result is at least 1, also
// when there are no lines.
int system_gap_width(const std::optional<FPoint>& image_size, const Boxes& boxes) {
  if (image_size && trunc_px(image_size->x) > 0) return trunc_px(image_size->x);
  if (boxes.empty()) return 1;
  double lo = boxes[0].x1, hi = boxes[0].x2;
  for (const OcrBox& b : boxes) {
    lo = std::min(lo, b.x1);
    hi = std::max(hi, b.x2);
  }
  return std::max(1, trunc_px(hi - lo));
}

// Replaces the lines with the filled list and books the work. The recovered count is set, while
// calls and time are added to what is there: 2 earlier calls and 1 gap make 3, and 120 ms plus 35
// ms make 155.
void recover_system_gap(Boxes& boxes, const FlatTreeOptions& opt, const cv::Mat& bgr, const OcrEnginePtr& engine,
                        DynMap& stats) {
  const auto t0 = Clock::now();
  const double width = system_gap_width(opt.image_size, boxes);
  auto [out, n_sys] = flat_ocr_fill_center_system_gaps(boxes, bgr, width, engine, kSystemGapsPerBuild);
  boxes = std::move(out);
  stats.set("system_gap_recover", n_sys);
  stats.set("extra_ocr_calls", static_cast<long long>(number_or_zero(stats, "extra_ocr_calls")) + n_sys);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  stats.set("refine_ms", number_or_zero(stats, "refine_ms") + ms);
}

// What the passes over the OCR lines read and note, besides the lines.
struct LinePassInputs {
  // The reference members borrow from the build's locals and options, so this struct must not
  // outlive the build call that fills it.
  const cv::Mat& bgr;
  const std::vector<IRect>& avatars;
  const OcrEnginePtr& crop_engine;
  const FlatTreeOptions& opt;
  FlatTree& tree;
  int head_reads = 0;  // crop reads of nickname rows that lost their head
};

using LinePass = Boxes (*)(Boxes, LinePassInputs&);

// A pass is a plain function pointer, so its lambda can't capture; whatever it needs beyond the
// lines must come through LinePassInputs. The name only labels the trace.
struct LineStep {
  const char* name;
  LinePass run;
};

// The passes over the OCR lines before the walk, in their order: the
// letters read on avatar tiles are no sender and no message text; split and
// cut nickname rows made whole; short lines read again; an empty centred
// gap read for a notice; then what still lies on a tile and the rows a cut
// left unreadable dropped.
constexpr LineStep kLineSteps[] = {
    {"drop_lines_on_tiles", [](Boxes b, LinePassInputs& in) { return drop_lines_read_on_tiles(b, in.avatars); }},
    {"split_merged_nickname_rows",
     [](Boxes b, LinePassInputs& in) {
       return split_merged_nickname_rows(b, in.bgr, in.crop_engine, kMergedNicknameRowReadsPerAnalysis);
     }},
    {"read_lost_nickname_rows",
     [](Boxes b, LinePassInputs& in) {
       return read_lost_nickname_rows(b, in.bgr, in.crop_engine, kLostNicknameRowReadsPerAnalysis);
     }},
    {"reread_lost_nickname_heads",
     [](Boxes b, LinePassInputs& in) {
       return reread_partly_read_nickname_rows(b, in.bgr, in.crop_engine, kNicknameRowRereadsPerAnalysis);
     }},
    {"join_split_nickname_boxes", [](Boxes b, LinePassInputs& in) { return flat_ocr_join_split_nickname_boxes(b, in.bgr); }},
    {"reread_cut_nickname_heads",
     [](Boxes b, LinePassInputs& in) {
       return flat_ocr_reread_cut_nickname_heads(b, in.bgr, in.avatars, in.crop_engine, kNicknameHeadReads,
                                                 in.head_reads);
     }},
    {"refine_short_boxes",
     [](Boxes b, LinePassInputs& in) {
       // Without the option, a screenshot or an engine the lines pass through unchanged, and the
       // zeroed stats set at the start of the build stay in place.
       if (!in.opt.refine_short || in.bgr.empty() || !in.crop_engine) return b;
       auto [refined, stats] = flat_ocr_refine_short_boxes(b, in.bgr, in.crop_engine);
       // This overwrites the whole map, so anything counted in it by an earlier pass would be
       // lost.
       in.tree.refine = std::move(stats);
       in.tree.refine.set("refine_enabled", true);
       // The refiner's map may lack these counters; adding them as 0 keeps the record's keys the
       // same whether or not refining ran.
       for (const char* key : {"empty_slot_recover", "system_gap_recover", "extra_ocr_calls"})
         if (!in.tree.refine.contains(key)) in.tree.refine.set(key, 0);
       return refined;
     }},
    {"count_head_reads",
     [](Boxes b, LinePassInputs& in) {
       // Head reads happen before refining but are added here, after it, because refining replaces
       // the map. Moving this step ahead of it would lose the count whenever refining runs.
       if (in.head_reads > 0)
         in.tree.refine.set("extra_ocr_calls",
                            static_cast<long long>(number_or_zero(in.tree.refine, "extra_ocr_calls")) + in.head_reads);
       return b;
     }},
    {"recover_system_gap",
     [](Boxes b, LinePassInputs& in) {
       if (!in.bgr.empty() && in.crop_engine) recover_system_gap(b, in.opt, in.bgr, in.crop_engine, in.tree.refine);
       return b;
     }},
    {"drop_lines_on_tiles", [](Boxes b, LinePassInputs& in) { return drop_lines_read_on_tiles(b, in.avatars); }},
    {"drop_avatar_glyphs", [](Boxes b, LinePassInputs&) { return flat_ocr_drop_avatar_glyphs(b); }},
    {"drop_cut_nickname_rows", [](Boxes b, LinePassInputs&) { return flat_ocr_drop_cut_nickname_rows(b); }},
};

// The OCR lines as trace items: their text, rect and kind "line".
Items lines_as_items(const Boxes& boxes) {
  Items out;
  out.reserve(boxes.size());
  for (const OcrBox& b : boxes) {
    PseudoItem it;
    it.name = b.text;
    it.kind = U"line";
    it.rect = box_pixels(b);
    out.push_back(std::move(it));
  }
  return out;
}

Boxes run_line_passes(Boxes boxes, LinePassInputs& in, StepTrace* trace) {
  for (const LineStep& step : kLineSteps) {
    // Each pass takes over the list and hands back the full one. A pass with nothing to do must
    // return its input, or all the lines are lost to the steps after it.
    boxes = step.run(std::move(boxes), in);
    // Written after each step, so the first trace in which a line is missing or altered names the
    // pass that did it. The tile pass runs twice and its label appears twice.
    if (trace) trace->write(std::string("flat/") + step.name, lines_as_items(boxes));
  }
  return boxes;
}

// Sets the list's rect in the caller's coordinates, with the origin added, and the width used for
// the side rules. Without a usable size, lines spanning x 20 to 420 and y 10 to 300 with origin
// (100, 50) give the rect (120, 60, 520, 350) and width 400.
void list_rect_and_width(const Boxes& boxes, const FlatTreeOptions& opt, int ox, int oy, FlatTree& tree, int& img_w) {
  if (has_size(opt.image_size)) {
    const int iw = trunc_px(opt.image_size->x), ih = trunc_px(opt.image_size->y);
    tree.list_rect = {ox, oy, ox + iw, oy + ih};
    img_w = iw;
    return;
  }
  if (boxes.empty()) {
    // No size and no lines: an empty rect at the origin, with width 1 so that shares of the width
    // are never taken of zero.
    tree.list_rect = {ox, oy, ox, oy};
    img_w = 1;
    return;
  }
  double x1 = boxes[0].x1, y1 = boxes[0].y1, x2 = boxes[0].x2, y2 = boxes[0].y2;
  for (const OcrBox& b : boxes) {
    x1 = std::min(x1, b.x1);
    y1 = std::min(y1, b.y1);
    x2 = std::max(x2, b.x2);
    y2 = std::max(y2, b.y2);
  }
  tree.list_rect = {ox + trunc_px(x1), oy + trunc_px(y1), ox + trunc_px(x2), oy + trunc_px(y2)};
  img_w = std::max(1, tree.list_rect.x2 - tree.list_rect.x1);
}

// Sorts by top edge, then left edge, as the walk requires. The tops are compared exactly: a line
// at y 99 comes before one at y 100 however far right it stands.
Boxes walk_order(Boxes boxes) {
  std::stable_sort(boxes.begin(), boxes.end(), [](const OcrBox& a, const OcrBox& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  return boxes;
}

// True when no segment holds a sender, a picture text, a voice icon or a row other than a time or
// notice. An empty segment list also gives true.
bool only_times_and_notices(const FlatSegments& segments) {
  for (const FlatSegment& s : segments) {
    if (!s.image_texts.empty() || s.voice_icon || !py::strip(s.sender).empty()) return false;
    for (const ContentRow& r : s.contents)
      if (std::get<2>(r) != U"time" && std::get<2>(r) != U"system") return false;
  }
  return true;
}

// Builds the single item that stands for the entire view. Its caption is the non-blank lines in
// walk order joined by spaces, so "A", " " and "B" give "A B"; with nothing to join the key is
// left out.
PseudoItem whole_picture(const Boxes& ordered, IRect list_rect) {
  std::vector<Text> parts;
  for (const OcrBox& b : ordered) {
    Text t = py::strip(b.text);
    if (!t.empty()) parts.push_back(std::move(t));
  }
  const Text caption = py::strip(py::join(U" ", parts));
  DynMap extras;
  extras.set("msg_type", Text(U"image"));
  extras.set("segment", true);
  extras.set("inferred", true);
  extras.set("crop_no_sender", true);
  if (!caption.empty()) extras.set("ocr_caption", caption);
  return flat_item(U"图片", U"Vodizu::ChatBubbleReferItemView", U"image", U"left", list_rect, std::move(extras));
}

// Needs items and list_rect to be final. Hidden sender rows stay in the items but are left out of
// item_count.
void render(FlatTree& tree) {
  tree.text = format_pseudo_tree(tree.items, U"message", tree.list_rect);
  tree.item_count = static_cast<int>(
      std::count_if(tree.items.begin(), tree.items.end(), [](const PseudoItem& it) { return !should_hide_sender_row(it); }));
}

}  // namespace

bool flat_ocr_seg_has_real_sender(const FlatSegment& seg, bool caller_predicate) {
  const Text s = py::strip(seg.sender);
  if (s.empty()) return false;
  // With a caller's own test, any non-blank sender is enough, since that test already chose it.
  // Otherwise the name's form or an earlier note on the row must vouch for it.
  if (caller_predicate || flat_ocr_is_at_sender_text(s) || nickname_row_noted(s)) return true;
  if (k::FLAT_OCR_PAREN_NICK_RE.matches(s) || k::FLAT_OCR_HYPHEN_NICK_RE.matches(s)) return true;
  return std::any_of(seg.contents.begin(), seg.contents.end(), [&](const ContentRow& r) {
    // Last resort: a plain name counts if a received line stands where that sender's bubble text
    // would. Own lines have the role "message_right" and so can't vouch for a sender.
    return std::get<2>(r) == U"message" && flat_ocr_is_left_bubble_text(std::get<0>(r), seg.sender_box);
  });
}

FlatTree build_ocr_flat_tree(const Dyn& ocr_result, const FlatTreeOptions& opt) {
  const int ox = trunc_px(opt.origin.x), oy = trunc_px(opt.origin.y);
  std::optional<IPoint> size_ints;
  if (opt.image_size) size_ints = IPoint{trunc_px(opt.image_size->x), trunc_px(opt.image_size->y)};
  // From here on lines are relative to the view, so they match the screenshot's pixels; list_rect
  // adds the origin back.
  Boxes boxes = flat_ocr_boxes_to_local(parse_rapidocr_result(ocr_result), IPoint{ox, oy}, size_ints);
  if (!boxes.empty()) boxes = renormalised_times(std::move(boxes));

  const cv::Mat& bgr = opt.bgr;
  // One memory for the build's pixel questions; the nickname rows whose
  // company suffix is drawn in the enterprise colour noted before any
  // nickname test asks.
  AnalysisScope scope(bgr);
  note_page_look(bgr, boxes);
  note_enterprise_rows_by_colour(bgr, boxes);
  note_nickname_rows_by_pixels(bgr, boxes);
  const std::vector<IRect> avatars = find_avatar_tiles(bgr);
  // The look must be complete before the walk, whose own-bubble test reads the measured fill and
  // column edge through page_look().
  complete_page_look(bgr, boxes);
  const std::unique_ptr<StepTrace> trace = StepTrace::from_environment();
  if (trace) trace->write_look(page_look());
  OcrEnginePtr crop_engine = opt.ocr_engine;
  // The default engine is fetched only if there is a screenshot to crop from; otherwise it may
  // stay null, which the refining and gap steps check for.
  if (!crop_engine && !bgr.empty()) crop_engine = crop_ocr_engine();
  OcrBudget budget{kEmptySlotOcrRuns};
  FlatTree tree;
  tree.refine = fresh_refine_stats(opt.refine_short);
  LinePassInputs inputs{bgr, avatars, crop_engine, opt, tree};
  boxes = run_line_passes(std::move(boxes), inputs, trace.get());

  int img_w = 1;
  list_rect_and_width(boxes, opt, ox, oy, tree, img_w);
  // Estimated after the passes, so letters dropped from avatar tiles have no say in where the
  // sender column lies.
  const double left_col_x = flat_ocr_estimate_left_col_x(boxes);
  const Boxes ordered = walk_order(boxes);
  // Counts the lines left after the passes, not those the OCR result came with.
  tree.box_count = static_cast<int>(boxes.size());

  WalkOptions walk;
  walk.img_w = img_w;
  walk.left_col_x = left_col_x;
  // Points into the caller's options without copying; null makes the walk use its left-column
  // rule.
  walk.is_sender_line = opt.is_sender_line ? &*opt.is_sender_line : nullptr;
  walk.list_or_suffix = opt.sender_mode == U"list_or_suffix";
  walk.bgr = bgr;
  const FlatSegments segments = flat_ocr_walk_lines(ordered, walk);

  const bool caller_predicate = opt.is_sender_line.has_value();
  const bool has_real_sender = std::any_of(segments.begin(), segments.end(), [&](const FlatSegment& s) {
    return flat_ocr_seg_has_real_sender(s, caller_predicate);
  });
  // A view with only times and notices keeps its normal tree, and so does one with no lines, where
  // pictures may still be found in the pixels. One message without a sender is enough to reach
  // this branch.
  if (!boxes.empty() && !has_real_sender && !only_times_and_notices(segments)) {
    tree.items = {whole_picture(ordered, tree.list_rect)};
    tree.segment_count = 1;
    tree.picture_only = true;
    render(tree);
    return tree;
  }

  EmitContext ctx;
  ctx.ox = ox;
  ctx.oy = oy;
  ctx.img_w = img_w;
  ctx.image_size = opt.image_size;
  ctx.boxes = &boxes;
  ctx.bgr = bgr;
  ctx.crop_engine = crop_engine;
  // One budget for the whole emission, not one per segment. Like the other pointers in this
  // context it refers to a local, which must live until the emit call returns.
  ctx.empty_slot_budget = &budget;
  ctx.refine_stats = &tree.refine;
  const std::vector<IRect> short_bubbles = short_text_bubble_rects_off_nickname_rows(bgr, boxes);
  int short_bubble_reads = short_bubble_crop_budget(bgr, k::SHORT_BUBBLE_MAX_CROP_OCR);
  ctx.short_bubbles = &short_bubbles;
  ctx.short_bubble_reads = &short_bubble_reads;
  const std::vector<MediaBlock> media_blocks =
      find_media_blocks(bgr, boxes, bgr.cols, bgr.rows, detect_image_like_rects(bgr));
  ctx.media_blocks = &media_blocks;
  // Runs from the inside out: segments become items, pictures found in the screenshot are added,
  // and durations are merged last so that the added pictures can take part.
  tree.items = flat_ocr_merge_image_with_duration(
      flat_ocr_with_injected_pictures(flat_ocr_emit_segments(segments, ctx), bgr, boxes, IPoint{ox, oy}, img_w));
  tree.segment_count = static_cast<int>(segments.size());
  // Reports the rule that was really used: without a caller's test the walk ignores the requested
  // mode, so "list_or_suffix" is recorded as "left_col".
  tree.sender_mode = caller_predicate ? opt.sender_mode : Text(U"left_col");
  render(tree);
  return tree;
}

}  // namespace kx::chatlens
