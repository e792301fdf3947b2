/*
 * Brings names from outside down to ones that can be stored, and finds where a number fits into
 * them. Text is handled as code points, while the length limit counts UTF-8 bytes, so cuts are
 * measured by encoded size. `safe_file_name` replaces refused characters, trims the end and, only
 * when the name is still too long, splits it with `numbering_parts` and rejoins it through
 * `numbered_name` with an empty mark. The split itself depends on whether the name is a reserved
 * device.
 */
#include "common/file_names.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace kx::files {

namespace {

using kx::py::Text;
using kx::py::TextView;

constexpr TextView kTrailingDropped = U". ";
constexpr std::array<TextView, 6> kDevices = {U"CON", U"PRN", U"AUX", U"NUL", U"CONIN$", U"CONOUT$"};
constexpr std::array<TextView, 2> kNumberedDevices = {U"COM", U"LPT"};
constexpr TextView kDeviceDigits = U"123456789\u00B9\u00B2\u00B3";
constexpr TextView kForbiddenInName = U"<>:\"/\\|?*";
constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kInPlaceOfForbidden = U'_';

char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

Text ascii_upper(TextView s) {
  Text out(s);
  for (char32_t& c : out) c = ascii_upper(c);
  return out;
}

TextView without_trailing(TextView s, TextView dropped) {
  // When every character is dropped the search gives npos, so an empty view is returned instead of
  // computing an end from it.
  const std::size_t end = s.find_last_not_of(dropped);
  return end == TextView::npos ? TextView() : s.substr(0, end + 1);
}

bool is_device(TextView upper) {
  for (TextView device : kDevices) {
    if (upper == device) return true;
  }
  // The length test also makes `upper[3]` below a valid index. The caller must pass the name
  // already in upper case, without extension.
  if (upper.size() != 4) return false;
  for (TextView prefix : kNumberedDevices) {
    if (upper.substr(0, 3) == prefix && kDeviceDigits.find(upper[3]) != TextView::npos) return true;
  }
  return false;
}

// Position of the dot that starts the suffix, or npos.
std::size_t suffix_dot(TextView core, bool reserved) {
  // With mark "-2", "nul.tar.gz" becomes "nul-2.tar.gz"; a split at the last dot would give
  // "nul.tar-2.gz", whose part before the first dot is still the device.
  if (reserved) return core.find(U'.');
  const std::size_t dot = core.rfind(U'.');
  // For ".profile" the last dot is at 0 and the first other character at 1, so there is no suffix;
  // for "a.b" they are at 1 and 0, and the dot counts.
  if (dot == TextView::npos || core.find_first_not_of(U'.') > dot) return TextView::npos;  // leading dots only
  return dot;
}

std::size_t utf8_bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t utf8_bytes(TextView s) {
  std::size_t n = 0;
  for (char32_t c : s) n += utf8_bytes(c);
  return n;
}

// A character that belongs to the one before it: a combining mark, a
// joiner, a variation selector, an emoji modifier (the ASCII marks that
// Unicode counts with them stand alone).
bool leans_on_previous(char32_t c) { return !kx::py::is_ascii(c) && kx::py::is_case_ignorable(c); }

// The longest head of `s` of at most `bytes` bytes of UTF-8 that does not
// part a character from what leans on it.
TextView head_within(TextView s, std::size_t bytes) {
  // Takes whole characters while they fit, then steps back if the first one left out leans on the
  // last one taken. With "e" and U+0301 in 2 bytes, "e" fits but the 2-byte mark doesn't, so both
  // are left out.
  std::size_t cut = 0;
  for (std::size_t used = 0; cut < s.size() && used + utf8_bytes(s[cut]) <= bytes; ++cut) used += utf8_bytes(s[cut]);
  while (cut > 0 && cut < s.size() && leans_on_previous(s[cut])) --cut;
  return s.substr(0, cut);
}

}  // namespace

bool holds_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

bool is_forbidden_in_name(char32_t c) { return c < kFirstPrintable || kForbiddenInName.find(c) != TextView::npos; }

bool is_reserved_device_name(TextView name) {
  const TextView device = without_trailing(name.substr(0, name.find(U'.')), U" ");
  return is_device(ascii_upper(device));
}

Text bare_file_name(TextView name) {
  const std::size_t cut = name.find_last_of(U"/\\:");
  const TextView last = cut == TextView::npos ? name : name.substr(cut + 1);
  return Text(without_trailing(last, kTrailingDropped));
}

NameParts numbering_parts(TextView name) {
  const TextView core = without_trailing(name, kTrailingDropped);
  // The dropped end is kept aside and put back on the suffix: "a.txt. " splits into "a" and ".txt.
  // ".
  const TextView tail = name.substr(core.size());
  const std::size_t dot = suffix_dot(core, is_reserved_device_name(name));
  if (dot == TextView::npos) return {Text(core), Text(tail)};
  return {Text(core.substr(0, dot)), Text(core.substr(dot)) + Text(tail)};
}

Text numbered_name(const NameParts& parts, TextView mark) {
  // Mark and suffix are set aside first and the stem gets the rest: a 2-byte mark and a 4-byte
  // suffix leave it 249 bytes.
  const std::size_t fixed = utf8_bytes(mark) + utf8_bytes(parts.suffix);
  if (utf8_bytes(parts.stem) + fixed <= kMostNameBytes) return parts.stem + Text(mark) + parts.suffix;
  if (fixed < kMostNameBytes) {
    const TextView stem = head_within(parts.stem, kMostNameBytes - fixed);
    if (!stem.empty()) return Text(stem) + Text(mark) + parts.suffix;
  }
  // Reached when no stem would survive. The min keeps the unsigned subtraction from wrapping.
  const std::size_t room = kMostNameBytes - std::min(kMostNameBytes, utf8_bytes(mark));
  return Text(head_within(parts.stem + parts.suffix, room)) + Text(mark);
}

Text safe_file_name(TextView name) {
  Text safe(name);
  for (char32_t& c : safe) {
    if (is_forbidden_in_name(c)) c = kInPlaceOfForbidden;
  }
  safe = Text(without_trailing(safe, kTrailingDropped));
  if (utf8_bytes(safe) <= kMostNameBytes) return safe;
  // Trimmed a second time because the cut may leave a dot or space at the new end.
  return Text(without_trailing(numbered_name(numbering_parts(safe), TextView()), kTrailingDropped));
}

}  // namespace kx::files
