/*
 * Rebuilds a file message's text from OCR fragments as one file name followed by its size. The
 * item function picks out the items worth trying; the text function splits on whitespace, rejoins
 * sizes, checks that the parts fit a file card and lets best_filename_from_parts choose the name.
 * That choice drops sizes, icon letters and sender labels, prefers names with a known extension,
 * and takes the longest one left. Text that fails a check keeps its words, so a sentence that
 * mentions a file is not cut down to the name.
 */
#include "chatlens/intake/file_names.hpp"

#include <algorithm>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr std::size_t kMaxFileTypeLabel = 4;  // "PDF", "DOCX"

bool is_icon_letter(TextView part) { return k::FILE_ICON_LETTER_RE.matches(part) || is_file_type_label(part); }

bool has_known_extension(TextView text) { return k::FILE_EXT_RE.found_in(text); }

bool is_bare_number(TextView part) {
  // Digits and dots with at least one digit: "1.2" and "2024" match, a lone "." does not.
  static const Regex number(UR"re([\d.]*\d[\d.]*)re");
  return number.fullmatch(part).has_value();
}

bool is_size_unit(TextView part) {
  static const Regex unit(Text(k::FILE_SIZE_UNIT), py::RE_IGNORECASE);
  return unit.fullmatch(part).has_value();
}

// "1.2" "MB" read apart by OCR: one size part "1.2 MB" again.
std::vector<Text> rejoin_split_sizes(const std::vector<Text>& parts) {
  std::vector<Text> out;
  out.reserve(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 < parts.size() && is_bare_number(parts[i]) && is_size_unit(parts[i + 1])) {
      out.push_back(parts[i] + U" " + parts[i + 1]);
      // Steps over the unit, which is already part of the joined size.
      ++i;
    } else {
      out.push_back(parts[i]);
    }
  }
  return out;
}

// A part that a file card shows: a name fragment, a size, an icon letter,
// an extension or a dotted token.
bool is_file_card_name_part(TextView part) {
  return looks_like_file_name_fragment(part) || py::contains(part, U".") || is_icon_letter(part);
}

bool all_file_card_parts(const std::vector<Text>& parts) {
  return std::all_of(parts.begin(), parts.end(), [](const Text& p) { return is_file_card_name_part(p); });
}

// A loose first gate, as one dotted part is enough; all_file_card_parts then demands that every
// part fits.
bool looks_like_file_message(const Text& text, const std::vector<Text>& parts) {
  if (has_known_extension(text)) return true;
  return std::any_of(parts.begin(), parts.end(),
                     [](const Text& p) { return is_file_size_token(p) || py::contains(p, U"."); });
}

std::vector<Text> filename_candidates(const std::vector<Text>& parts) {
  std::vector<Text> out;
  for (const auto& p : parts) {
    if (p.empty() || is_file_size_token(p) || is_icon_letter(p) || looks_like_sender_label(p)) continue;
    out.push_back(p);
  }
  return out;
}

// Narrows to the strongest non-empty class, so a dotted fragment cannot beat a name with a known
// extension, however long it is.
std::vector<Text> filename_pool(const std::vector<Text>& candidates) {
  std::vector<Text> with_ext, dotted;
  for (const auto& c : candidates) {
    if (has_known_extension(c)) with_ext.push_back(c);
    if (py::contains(c, U".")) dotted.push_back(c);
  }
  if (!with_ext.empty()) return with_ext;
  if (!dotted.empty()) return dotted;
  return candidates;
}

// "报价单2024.xlsX": a known extension in mixed case, as OCR misreads one
// letter of it, is the lower-case extension. One in capitals ("报告.PDF") or
// with a capital first letter ("a.Docx") stays as shown.
Text with_extension_case_fixed(const Text& name) {
  // ".xlsX" matches by a small letter before a capital and ".PDf" by two capitals before a small
  // one; ".PDF" and ".Docx" fit none of the alternatives.
  static const Regex mixed_case_ext(UR"re(\.[A-Za-z0-9]*(?:[a-z][A-Z]|[A-Z]{2}[a-z]|[A-Z][a-z]+[A-Z])[A-Za-z0-9]*$)re");
  const auto m = mixed_case_ext.search(name);
  if (!m || !has_known_extension(m->group_or(0, U""))) return name;
  const auto at = static_cast<std::size_t>(m->start(0));
  return Text(TextView(name).substr(0, at)) + py::lower(TextView(name).substr(at));
}

}  // namespace

bool is_file_type_label(TextView part) {
  if (part.empty() || part.size() > kMaxFileTypeLabel) return false;
  // The extension pattern is matched with its dot, so "PDF" is tested as ".PDF".
  Text dotted(U".");
  dotted.append(part);
  return k::FILE_EXT_RE.fullmatch(dotted).has_value();
}

Text filename_stem(TextView name) {
  const Text s = py::strip(name);
  // Cuts at the last dot: "a.b.PDF" gives "a.b". Without a dot the whole name is the stem, so
  // "Report.pdf" and "report" fall into one group.
  const long dot = py::rfind(s, U".");
  return py::lower(dot < 0 ? TextView(s) : TextView(s).substr(0, static_cast<std::size_t>(dot)));
}

Text best_filename_from_parts(const std::vector<Text>& parts) {
  const std::vector<Text> pool = filename_pool(filename_candidates(parts));
  // Groups by stem in order of first appearance; each keeps its best member
  // by (has a known extension, length), the first on ties.
  std::vector<Text> stems;
  // Points into pool, which must stay alive and unchanged until best is copied out.
  std::vector<const Text*> picks;
  for (const auto& p : pool) {
    const Text stem = filename_stem(p);
    const auto at = std::find(stems.begin(), stems.end(), stem);
    if (at == stems.end()) {
      stems.push_back(stem);
      picks.push_back(&p);
      continue;
    }
    const Text*& pick = picks[static_cast<std::size_t>(at - stems.begin())];
    const auto key = [](const Text& t) { return std::make_pair(has_known_extension(t), t.size()); };
    if (key(p) > key(*pick)) pick = &p;
  }
  // Between stems only length counts, so "contract.pdf" beats "a.pdf", and the first wins a tie.
  // An empty pool leaves this empty, which the caller tests for.
  Text best;
  for (const Text* pick : picks)
    if (pick->size() > best.size()) best = *pick;
  return best;
}

Text normalize_file_message_name(TextView name) {
  // Kept beside the cleaned text because a message that fails the card check is returned from it,
  // with the leading characters that the cleaning removed.
  const Text original = py::strip(name);
  const Text text = strip_leading_ocr_garbage(original);
  if (text.empty()) return Text(name);
  // Rejoining comes before the parts are counted and tested, so "1.2" and "MB" count as one part
  // and are seen as a size.
  const std::vector<Text> parts = rejoin_split_sizes(py::split(text));
  if (!looks_like_file_message(text, parts) || parts.size() < 2) return text + U" ";
  // A message that merely mentions a file or a size keeps its words.
  if (!all_file_card_parts(parts)) return original + U" ";
  // The first size wins; later ones are dropped from the result.
  Text size;
  for (const auto& p : parts) {
    if (is_file_size_token(p)) {
      size = p;
      break;
    }
  }
  // For "PDF report.pdf 1.2 MB" the label and the size are no candidates, so the name is
  // "report.pdf" and the result "report.pdf 1.2 MB" plus a closing blank.
  const Text best = with_extension_case_fixed(best_filename_from_parts(parts));
  if (best.empty()) return text + U" ";
  if (size.empty()) return best + U" ";
  return best + U" " + size + U" ";
}

Items normalize_file_message_names(const Items& items) {
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    if (kind_is_any(it, {U"time", U"system", U"image", U"video", U"sender"})) {
      out.push_back(it);
      continue;
    }
    const Text name = stripped_name(it);
    const std::vector<Text> parts = py::split(name);
    // Stricter than looks_like_file_message: a dot alone does not qualify, so ordinary text with a
    // full stop is left as it is.
    const bool file_like = has_known_extension(name) ||
                           std::any_of(parts.begin(), parts.end(), [](const Text& p) { return is_file_size_token(p); });
    if (name.empty() || !file_like) {
      out.push_back(it);
      continue;
    }
    // Works on a copy, so everything but the name is carried over.
    PseudoItem renamed = it;
    renamed.name = normalize_file_message_name(name);
    out.push_back(std::move(renamed));
  }
  return out;
}

}  // namespace kx::chatlens
