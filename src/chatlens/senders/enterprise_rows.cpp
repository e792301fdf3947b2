#include "chatlens/senders/enterprise_rows.hpp"

#include <algorithm>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/pixels/text_colour.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// A company part shorter than this is no company name.
constexpr std::size_t kMinColourCompanyLength = 2;
// Two boxes of one row: the gap between them at most this many box heights.
constexpr double kMaxRowGapHeights = 1.5;
// ... and their vertical overlap at least this share of the lower height.
constexpr double kMinRowOverlap = 0.5;
// The "@" part's share of enterprise-coloured ink, and how many times the
// nickname's share it is at least.
constexpr double kMinSuffixShare = 0.12;
constexpr double kSuffixOverNickname = 3.0;

// Is `joined` shaped as "nick @ company", with no external-contact marker?
bool has_enterprise_row_shape(const Text& normalised) {
  if (normalised.empty() || k::WECHAT_AT_MARKER_RE.found_in(normalised)) return false;
  const std::optional<Text> company = enterprise_row_company(normalised);
  return company && company->size() >= kMinColourCompanyLength;
}

// Do two boxes stand side by side on one text row, the second after the first?
bool on_one_row(const OcrBox& a, const OcrBox& b) {
  const double h = std::min(a.h(), b.h());
  if (h <= 0.0) return false;
  const double overlap = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
  const double gap = b.x1 - a.x2;
  return overlap >= kMinRowOverlap * h && gap >= -h && gap <= kMaxRowGapHeights * h;
}

// Is the line's "@" part drawn in the enterprise colour while the nickname
// before it is not?  The contrast between the two parts holds at every
// scale and font, where the share of fully coloured pixels in thin strokes
// does not.
bool suffix_coloured_apart(const cv::Mat& bgr, const Boxes& line, const Text& joined) {
  const std::optional<IRect> suffix = at_suffix_local_rect(line, joined);
  if (!suffix) return false;
  const FRect box = sender_line_bbox(line);
  const int x1 = std::max(0, static_cast<int>(box.x1));
  return suffix_in_enterprise_colour(bgr, IRect{x1, suffix->y1, suffix->x1, suffix->y2}, *suffix);
}

void note_if_coloured(AnalysisScope& scope, const cv::Mat& bgr, const Boxes& line, const Text& joined) {
  const Text normalised = normalize_enterprise_at_sender_text(joined);
  if (!has_enterprise_row_shape(normalised)) return;
  const Text t = py::strip(joined);
  if (line_has_enterprise_at_color(bgr, line, t) || suffix_coloured_apart(bgr, line, t))
    scope.note_text_fact(kEnterpriseRowByColour, enterprise_row_fact_key(normalised));
}

}  // namespace

bool suffix_in_enterprise_colour(const cv::Mat& bgr, IRect nickname, IRect suffix) {
  if (bgr.empty()) return false;
  const double in_suffix = enterprise_at_color_ratio(bgr, suffix.x1, suffix.y1, suffix.x2, suffix.y2);
  const double in_nickname = enterprise_at_color_ratio(bgr, nickname.x1, nickname.y1, nickname.x2, nickname.y2);
  return in_suffix >= kMinSuffixShare && in_suffix >= kSuffixOverNickname * in_nickname;
}

Text enterprise_row_fact_key(TextView text) {
  static const py::Regex at_with_blanks(UR"re(\s*@\s*)re");
  return at_with_blanks.sub(U" @ ", normalize_enterprise_at_sender_text(text));
}

void note_enterprise_rows_by_colour(const cv::Mat& bgr, const Boxes& boxes) {
  AnalysisScope* scope = AnalysisScope::open_on_thread();
  if (!scope || bgr.empty()) return;
  for (const OcrBox& b : boxes) {
    if (py::contains(b.text, U"@")) note_if_coloured(*scope, bgr, Boxes{b}, b.text);
  }
  Boxes suffixes;
  for (const OcrBox& b : boxes)
    if (py::startswith(py::strip(b.text), U"@")) suffixes.push_back(b);
  for (const OcrBox& a : boxes) {
    if (py::contains(a.text, U"@")) continue;
    for (const OcrBox& b : suffixes)
      if (on_one_row(a, b)) note_if_coloured(*scope, bgr, Boxes{a, b}, py::strip(a.text) + U" " + py::strip(b.text));
  }
}

}  // namespace kx::chatlens
