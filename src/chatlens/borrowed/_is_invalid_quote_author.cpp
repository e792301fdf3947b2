#include "chatlens/borrowed/_is_invalid_quote_author.hpp"

#include <array>

#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex kOneOrTwoDigits{UR"(\d{1,2})"};
const std::array<py::TextView, 6> kLoneMarks = {U")", U"(", U"）", U"（", U":", U"："};
constexpr std::size_t kShortAuthor = 3;

}  // namespace

bool is_invalid_quote_author(py::TextView author) {
  const py::Text a = py::strip(author);
  if (a.empty()) return true;
  for (py::TextView m : kLoneMarks)
    if (a == m) return true;
  if (k::MEDIA_DURATION_RE.matches(a)) return true;
  if (kOneOrTwoDigits.fullmatch(a)) return true;
  if (a.size() <= kShortAuthor)
    return !(looks_like_sender_label(a) || is_wechat_at_sender_name(a) || is_enterprise_at_sender_name(a));
  return false;
}

}  // namespace kx::chatlens
