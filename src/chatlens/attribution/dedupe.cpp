#include "chatlens/attribution/dedupe.hpp"

#include <algorithm>
#include <cstdlib>

#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/text/quote_text.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinIou = 0.35;
constexpr int kNearTops = 50;
constexpr int kSameFileTops = 90;

bool is_media_kind(const Text& kind) { return kind == U"image" || kind == U"video" || kind == U"media"; }
bool is_row_kind(const Text& kind) { return kind == U"time" || kind == U"system" || kind == U"sender"; }

bool kinds_comparable(const Text& a, const Text& b) {
  if (a == b) return true;
  return !(is_media_kind(a) || is_media_kind(b) || is_row_kind(a) || is_row_kind(b));
}

// What the merge decision reads of an item, worked out once per item.
struct Facts {
  Text name;      // stripped
  Text file_key;  // file_dedupe_key(name)
  bool filename = false;
};

Facts facts_of(const PseudoItem& it) {
  Facts f;
  f.name = stripped_name(it);
  f.file_key = file_dedupe_key(f.name);
  f.filename = looks_like_filename(f.name);
  return f;
}

// A quote reply's Name holds its reply's text: an item of that text wholly
// above the quote reply is a bubble of its own ("对的" sent right above a
// reply "对的" that quotes a picture), not a second reading of the reply,
// which stands at the quote bubble's foot.
bool quote_reply_apart(const PseudoItem& a, const Text& an, const PseudoItem& b, const Text& bn) {
  const bool a_quotes = py::contains(an, kQuoteCiteJoint), b_quotes = py::contains(bn, kQuoteCiteJoint);
  if (a_quotes == b_quotes) return false;
  const PseudoItem& quote = a_quotes ? a : b;
  const PseudoItem& plain = a_quotes ? b : a;
  return plain.rect.y2 <= quote.rect.y1;
}

// Whether two items are one message, and whether their names are two OCR
// readings of one text (then the better reading is kept).
struct Match {
  bool matches = false;
  bool pick_better_name = false;
};

Match match_of(const PseudoItem& prev, const Facts& pf, const PseudoItem& it, const Facts& cf) {
  if (!kinds_comparable(prev.kind, it.kind)) return {};
  if (voice_durations_differ(prev, it)) return {};
  const Text& pn = pf.name;
  const Text& cn = cf.name;
  const bool same_side = prev.side == it.side;
  const int top_gap = std::abs(it.rect.y1 - prev.rect.y1);
  const bool near = top_gap <= kNearTops;
  const bool same_text = pn == cn && !pn.empty();
  const bool both_named = !pn.empty() && !cn.empty();
  const bool key_veto = !pf.file_key.empty() && !cf.file_key.empty() && pf.file_key != cf.file_key;
  const bool same_file = !key_veto && same_side && !pf.file_key.empty() && pf.file_key == cf.file_key &&
                         top_gap <= kSameFileTops;
  const bool contained_file = !key_veto && same_side && near && both_named &&
                              (py::contains(cn, pn) || py::contains(pn, cn)) &&
                              (pf.filename || cf.filename || k::FILE_EXT_RE.found_in(pn + cn));
  const bool fuzzy = same_side && near && both_named && names_are_fuzzy_ocr_dup(pn, cn) &&
                     !quote_reply_apart(prev, pn, it, cn);
  Match m;
  m.matches = item_rect_iou(prev, it) >= kMinIou || (same_text && near) || contained_file || same_file || fuzzy;
  m.pick_better_name = fuzzy && !same_text;
  return m;
}

void absorb(PseudoItem& prev, const PseudoItem& it, const Match& how, const Text& pn, const Text& cn) {
  if (how.pick_better_name) {
    const Text picked = pick_better_message_text(pn, cn);
    prev.name = picked.empty() ? Text(1, U' ') : with_trailing_blank(picked);
  } else if (it.name.size() >= prev.name.size()) {
    prev.name = it.name;
  }
  prev.rect = {std::min(prev.rect.x1, it.rect.x1), std::min(prev.rect.y1, it.rect.y1),
               std::max(prev.rect.x2, it.rect.x2), std::max(prev.rect.y2, it.rect.y2)};
  prev.extras.update(it.extras);
}

}  // namespace

Text file_dedupe_key(TextView name) {
  static const py::Regex file_name(UR"re(([\w\u4e00-\u9fff\-_.]+\.(?:pptx?|xlsx?|docx?|pdf|mp4|txt)))re",
                                   py::RE_IGNORECASE);
  const Text s = py::lower(py::strip(name));
  if (s.empty()) return U"";
  if (const auto m = k::MULTI_FILE_ENTRY_RE.search(s)) return remove_ws(py::lower(py::strip(m->group_or(1, U""))));
  if (const auto m = file_name.search(s)) return remove_ws(py::lower(m->group_or(1, U"")));
  return U"";
}

namespace {

// Does a band of the background part the two messages (the screenshot shown)?
bool parted_messages(const PseudoItem& a, const PseudoItem& b, const cv::Mat* image, FPoint origin) {
  if (image == nullptr || image->empty() || a.kind != U"message" || b.kind != U"message") return false;
  const bool a_above = a.rect.y1 <= b.rect.y1;
  return background_band_between(*image, a_above ? a : b, a_above ? b : a, origin);
}

// Is `inner` a reading of part of the bubble that `outer` reads whole (the
// screenshot shown): two messages on one side, the inner's text among the
// outer's, and the outer's bubble holding the inner (pixels/bubble_gaps.hpp)?
// A bubble read whole and one of its lines read alone (a quote reply's
// reply line under the bubble read by crop) are one item.
bool read_within(const PseudoItem& outer, const PseudoItem& inner, const cv::Mat* image, FPoint origin) {
  if (image == nullptr || image->empty() || outer.kind != U"message" || inner.kind != U"message") return false;
  if (outer.side != inner.side) return false;
  const Text whole = remove_ws(outer.name), part = remove_ws(inner.name);
  if (part.empty() || part.size() >= whole.size() || !py::contains(whole, part)) return false;
  return one_bubble_holds(*image, item_local_rect(outer, origin), item_local_rect(inner, origin));
}

bool one_reads_the_other_within(const PseudoItem& a, const PseudoItem& b, const cv::Mat* image, FPoint origin) {
  return read_within(a, b, image, origin) || read_within(b, a, image, origin);
}

std::vector<DedupeSurvivor> plan(const Items& items, const cv::Mat* image, FPoint origin) {
  std::vector<DedupeSurvivor> kept;
  std::vector<Facts> kept_facts;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    const Facts cf = facts_of(it);
    bool absorbed = false;
    for (std::size_t s = 0; s < kept.size() && !absorbed; ++s) {
      Match how = match_of(kept[s].merged, kept_facts[s], it, cf);
      if (!how.matches) how.matches = one_reads_the_other_within(kept[s].merged, it, image, origin);
      if (!how.matches || parted_messages(kept[s].merged, it, image, origin)) continue;
      absorb(kept[s].merged, it, how, kept_facts[s].name, cf.name);
      kept[s].absorbed.push_back(i);
      kept_facts[s] = facts_of(kept[s].merged);
      absorbed = true;
    }
    if (!absorbed) {
      kept.push_back({i, {}, it});
      kept_facts.push_back(cf);
    }
  }
  return kept;
}

Items merged_items(std::vector<DedupeSurvivor> survivors) {
  Items out;
  for (auto& survivor : survivors) out.push_back(std::move(survivor.merged));
  return out;
}

}  // namespace

std::vector<DedupeSurvivor> dedupe_plan(const Items& items) { return plan(items, nullptr, {}); }

std::vector<DedupeSurvivor> dedupe_plan(const Items& items, const cv::Mat& image, FPoint origin) {
  return plan(items, &image, origin);
}

Items dedupe_message_items(const Items& items) { return merged_items(dedupe_plan(items)); }

Items dedupe_message_items(const Items& items, const cv::Mat& image, FPoint origin) {
  return merged_items(dedupe_plan(items, image, origin));
}

}  // namespace kx::chatlens
