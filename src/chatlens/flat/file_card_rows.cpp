/*
 * Recognises a file card from its OCR texts and joins them into one string. The card test and the
 * join share one stripping step, so blank lines neither count against the limit nor leave gaps.
 * Icon tokens do count in the test and are removed in the join.
 */
#include "chatlens/flat/file_card_rows.hpp"

#include <algorithm>

#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/text_collections.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kNameOnlyMaxTexts = 4;

const k::TextSet& icon_words() {
  static const k::TextSet words{U"W", U"X", U"P", U"PDF", U"DOC", U"DOCX", U"XLS", U"PPT", U"PPTX"};
  return words;
}

bool names_a_file(const Text& t) { return k::FILE_EXT_RE.search(t).has_value() || looks_like_filename(t); }

}  // namespace

bool flat_ocr_is_file_icon_token(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  if (t.size() == 1 && Text(U"WXPwxp").find(t[0]) != Text::npos) return true;
  return icon_words().contains(py::upper(t));
}

std::vector<Text> flat_ocr_row_texts(const std::vector<Text>& texts) {
  std::vector<Text> out;
  for (const Text& t : texts) {
    Text s = py::strip(t);
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

bool flat_ocr_rows_look_like_file_card(const std::vector<Text>& texts) {
  const std::vector<Text> ts = flat_ocr_row_texts(texts);
  if (ts.empty()) return false;
  const bool has_name = std::any_of(ts.begin(), ts.end(), names_a_file);
  const bool has_size = std::any_of(ts.begin(), ts.end(), [](const Text& t) { return is_file_size_token(t); });
  if (has_name && has_size) return true;
  // Without a size, an icon, a name and two more texts still pass, while a fifth text fails.
  return has_name && ts.size() <= kNameOnlyMaxTexts;
}

// Input of blanks and icon tokens alone gives an empty text.
Text flat_ocr_join_file_card_texts(const std::vector<Text>& texts) {
  std::vector<Text> kept;
  for (const Text& t : flat_ocr_row_texts(texts))
    if (!flat_ocr_is_file_icon_token(t)) kept.push_back(t);
  return py::strip(py::join(U" ", kept));
}

}  // namespace kx::chatlens
