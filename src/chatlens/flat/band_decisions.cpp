/*
 * Makes the choices around reading short, unsure boxes a second time. One function selects the
 * boxes by length, score and content, one picks from a band's OCR rows the reading that belongs to
 * a box, and one judges whether a new reading should replace the old text. Both the pick and the
 * judgement first put a trailing "@" in front of its name, so mentions compare in one form.
 * Nothing is kept between calls except the compiled patterns.
 */
#include "chatlens/flat/band_decisions.hpp"

#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "chatlens/flat/coordinates.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/format.hpp"

namespace kx::chatlens {
namespace {

constexpr long kRefineMaxChars = 4;
constexpr double kSureMentionScore = 0.95;
constexpr double kOneCharSureScore = 0.96;
constexpr double kTwoCharsSureScore = 0.97;
constexpr double kThreeCharsSureScore = 0.9;

const py::Regex& digits_and_dots() {
  static const py::Regex re(UR"([\d.]+)");
  return re;
}
const py::Regex& single_ascii_letter_or_digit() {
  static const py::Regex re(UR"([A-Za-z0-9])");
  return re;
}
const py::Regex& name_then_at() {
  static const py::Regex re(UR"(^([\u4e00-\u9fffA-Za-z0-9\-·]{1,16})@$)");
  return re;
}

// Text of a clear kind is not read again whatever its score: "3.5" and "A" are settled, while a
// single Chinese character is not.
bool is_settled_text(const Text& t) {
  if (flat_ocr_is_at_sender_text(t)) return true;
  if (is_time_text(t) || k::MSG_TIME_LINE_RE.match(t)) return true;
  if (is_file_size_token(t) || k::FILE_EXT_RE.search(t) || looks_like_filename(t)) return true;
  return digits_and_dots().fullmatch(t) || single_ascii_letter_or_digit().fullmatch(t);
}

// str() of a band reading's text; false values read as "".
Text reading_text(const Dyn& v) {
  if (!v.truthy()) return Text();
  if (v.is_str()) return v.as_str();
  if (v.is_bool()) return py::from_utf8(py::repr_bool(v.as_bool()));
  if (v.is_int()) return py::from_int(v.as_int());
  if (v.is_float()) return py::from_utf8(py::repr_float(v.as_number()));
  return Text();
}

std::optional<double> real_of(const Dyn& v) {
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  if (v.is_number()) return v.as_number();
  if (v.is_str()) return py::to_float(v.as_str());
  return std::nullopt;
}

// The x coordinates of a reading's corner points; nullopt when unreadable.
std::optional<std::vector<double>> reading_xs(const Dyn& points) {
  // One unreadable point rejects the whole reading, as a span from the remaining points could be
  // too narrow. An empty list gives no coordinates, and the pick skips that too.
  if (!points.is_list()) return std::nullopt;
  std::vector<double> xs;
  for (const Dyn& p : points.as_list()) {
    if (!p.is_list() || p.as_list().empty()) return std::nullopt;
    const auto x = real_of(p.as_list()[0]);
    if (!x) return std::nullopt;
    xs.push_back(*x);
  }
  return xs;
}

// A missing or non-numeric score counts as 0.0, which still differs from the -1.0 that means no
// reading was chosen.
double reading_score(const DynList& row) {
  if (row.size() <= 2) return 0.0;
  const Dyn& v = row[2];
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  return v.is_number() ? v.as_number() : 0.0;
}

}  // namespace

bool flat_ocr_should_refine(const OcrBox& box) {
  const Text t = py::strip(box.text);
  const long n = static_cast<long>(t.size());
  if (t.empty() || n > kRefineMaxChars) return false;
  if (py::startswith(t, U"@") && n >= 2 && box.score >= kSureMentionScore) return false;
  if (is_settled_text(t)) return false;
  if (n == 1) return box.score < kOneCharSureScore;
  // Each length has its own limit: at a score of 0.95, two characters are read again but three are
  // not, since 0.95 is above 0.9.
  if (n == 2 && box.score < kTwoCharsSureScore) return true;
  return n <= 3 && box.score < kThreeCharsSureScore;
}

Text fix_at_mention_ocr_order(TextView text) {
  const Text s = py::strip(text);
  Text compact;
  for (char32_t c : s)
    if (!py::is_space(c)) compact += c;
  if (compact.empty()) return Text();
  // Blanks are dropped only for a match: "Li Na @" becomes "@LiNa", while text that does not match
  // keeps its inner blanks.
  if (const auto m = name_then_at().match(compact)) {
    Text mention(U"@");
    mention += m->group_or(1, U"");
    return mention;
  }
  return s;
}

bool flat_ocr_prefer_refined(TextView orig, TextView refined) {
  const Text o = py::strip(orig);
  const Text r = fix_at_mention_ocr_order(refined);
  if (r.empty() || r == o) return false;
  const bool r_mention = py::startswith(r, U"@");
  // Must come before the next test: "@Tom" does not replace "Tom", as only the sign is new, but it
  // does replace "Torn".
  if (r_mention && py::strip(py::slice_from(r, 1)) == o) return false;
  if (r_mention && !py::startswith(o, U"@")) return true;
  if (py::contains(r, U"@") && !py::contains(o, U"@")) return true;
  const long lo = static_cast<long>(o.size()), lr = static_cast<long>(r.size());
  if (lo <= 2 && lr > lo) return true;
  // A longer original needs two more characters: "ab" gives way to "abc", but "abc" only to five
  // or more.
  return lr >= lo + 2;
}

std::pair<Text, double> flat_ocr_band_pick(const Dyn& res, double cx) {
  std::pair<Text, double> chosen{Text(), -1.0};
  if (!res.is_list() || res.as_list().empty()) return chosen;
  std::optional<std::tuple<int, double, double>> best;
  for (const Dyn& row_value : res.as_list()) {
    if (!row_value.is_list() || row_value.as_list().size() < 2) continue;
    const DynList& row = row_value.as_list();
    const auto xs = reading_xs(row[0]);
    if (!xs || xs->empty()) continue;
    const double lo = *std::min_element(xs->begin(), xs->end());
    const double hi = *std::max_element(xs->begin(), xs->end());
    if (cx < lo - kBandPickSpanMargin || cx > hi + kBandPickSpanMargin) continue;  // another bubble's reading
    const double sc = reading_score(row);
    const Text text = fix_at_mention_ocr_order(py::strip(reading_text(row[1])));
    if (text.empty()) continue;
    // The smaller key wins, so the score is negated. With cx 100, "@Li" spanning 60 to 120 gives
    // (0, 10) and beats "ok" spanning 80 to 120 with (1, 0). On equal keys the earlier row stays.
    const std::tuple<int, double, double> key{py::startswith(text, U"@") ? 0 : 1, std::abs((lo + hi) * 0.5 - cx), -sc};
    if (!best || key < *best) {
      best = key;
      chosen = {text, sc};
    }
  }
  return chosen;
}

}  // namespace kx::chatlens
