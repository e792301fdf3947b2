// str methods over code points, with Python's own character tables.
#include "common/pysem/text.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "common/pysem/unicode_tables.hpp"

namespace kx::py {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kCapitalSigma = 0x3A3;
constexpr char32_t kSmallSigma = 0x3C3;
constexpr char32_t kFinalSigma = 0x3C2;

long len_of(TextView s) { return static_cast<long>(s.size()); }

// A negative maxsplit or count means "no limit", as in Python.
long limit_of(long n) { return n < 0 ? std::numeric_limits<long>::max() : n; }

bool is_line_break(char32_t c) {
  switch (c) {
    case U'\n': case U'\r': case 0x0B: case 0x0C: case 0x1C: case 0x1D: case 0x1E:
    case 0x85: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

// str.lower's rule for a capital sigma at i: final form when a cased letter
// precedes it and none follows (case-ignorable code points are skipped).
bool sigma_is_final(TextView s, std::size_t i) {
  auto ignorable = [](char32_t c) { return is_case_ignorable(c); };
  auto cased = [](char32_t c) { return tables::in_ranges(tables::cased_ranges(), c); };
  std::size_t j = i;
  while (j > 0 && ignorable(s[j - 1])) --j;
  // If only skipped code points precede the sigma, it is not final, so a lone sigma lowers to
  // U+03C3. For capital alpha then sigma, j stays 1, s[0] is cased and k reaches the end, which
  // gives U+03C2.
  if (j == 0 || !cased(s[j - 1])) return false;
  std::size_t k = i + 1;
  while (k < s.size() && ignorable(s[k])) ++k;
  return k == s.size() || !cased(s[k]);
}

Text map_case(TextView s, std::span<const tables::FullCase> map, bool lowering) {
  Text out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // Sigma is settled before the table lookup because its lower form depends on its neighbours,
    // which a per-code-point table can't express. The neighbours are read from s, not from the
    // text already lowered.
    if (lowering && c == kCapitalSigma) {
      out.push_back(sigma_is_final(s, i) ? kFinalSigma : kSmallSigma);
      continue;
    }
    const tables::FullCase* e = tables::find_case(map, c);
    if (!e) {
      out.push_back(c);
      continue;
    }
    // Unused slots hold 0 and are skipped. One code point may append up to three, so the result
    // can outgrow the reserve.
    for (char32_t m : e->to)
      if (m) out.push_back(m);
  }
  return out;
}

template <class Pred>
bool all_of_nonempty(TextView s, Pred pred) {
  return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}

bool in_set(TextView chars, char32_t c) { return chars.find(c) != TextView::npos; }

template <class Pred>
Text strip_if(TextView s, bool left, bool right, Pred pred) {
  // The kept part is the half-open range [b, e). The right-hand scan stops at b, so a text made
  // wholly of matching code points ends with b == e and gives an empty result.
  std::size_t b = 0, e = s.size();
  if (left)
    while (b < e && pred(s[b])) ++b;
  if (right)
    while (e > b && pred(s[e - 1])) --e;
  return Text(s.substr(b, e - b));
}

// Python's slice-index adjustment for step 1.
long clamp_index(long i, long n) {
  // The result lies in 0..n whatever i is, so callers can pass it to substr. With n = 5, -2
  // becomes 3, -9 becomes 0 and 9 becomes 5.
  if (i < 0) {
    i += n;
    return i < 0 ? 0 : i;
  }
  return i > n ? n : i;
}

// Expects c to be at most U+10FFFF, which to_utf8 checks before the call. Surrogates take the
// three-byte branch. U+20AC gives E2 82 AC: the top bits 2, then the 6-bit groups 02 and 2C.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

[[noreturn]] void bad_utf8(std::size_t at) {
  throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(at));
}

}  // namespace

Text from_utf8(std::string_view s) {
  Text out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    // min is the smallest code point that needs the length the lead byte announces. The check
    // after the loop uses it to refuse overlong forms: C0 80 decodes to 0, which is below 0x80.
    char32_t c = b0, min = 0;
    if (b0 >= 0x80) {
      if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
      } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
      } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
      } else {
        bad_utf8(i);
      }
    }
    // i + extra is the index of the last continuation byte, so it has to lie inside s before the
    // loop reads it. Errors report the lead byte's offset, even when a later byte is the one that
    // failed.
    if (extra && i + extra >= s.size()) bad_utf8(i);
    for (int k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) bad_utf8(i);
      c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > kMaxCodePoint) bad_utf8(i);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string to_utf8(TextView s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c > kMaxCodePoint) throw std::invalid_argument("code point above U+10FFFF");
    append_utf8(out, c);
  }
  return out;
}

bool is_space(char32_t c) { return tables::in_ranges(tables::space_ranges(), c); }
bool is_digit(char32_t c) { return tables::in_ranges(tables::digit_ranges(), c); }
bool is_alpha(char32_t c) { return tables::in_ranges(tables::alpha_ranges(), c); }
bool is_alnum(char32_t c) { return tables::in_ranges(tables::alnum_ranges(), c); }
bool is_ascii(char32_t c) { return c < 0x80; }
bool is_case_ignorable(char32_t c) { return tables::in_ranges(tables::case_ignorable_ranges(), c); }
bool is_decimal(char32_t c) { return decimal_value(c) >= 0; }

int decimal_value(char32_t c) {
  auto runs = tables::decimal_runs();
  // Relies on the runs being sorted by lo and disjoint: upper_bound finds the first run that
  // starts after c, so the one before it is the sole candidate. For a run with lo U+0660 and value
  // 0, U+0663 gives 0 + 3.
  auto it = std::upper_bound(runs.begin(), runs.end(), c,
                             [](char32_t v, const tables::DecimalRun& r) { return v < r.lo; });
  if (it == runs.begin()) return -1;
  --it;
  return c <= it->hi ? it->value_of_lo + static_cast<int>(c - it->lo) : -1;
}

bool isspace(TextView s) { return all_of_nonempty(s, is_space); }
bool isdigit(TextView s) { return all_of_nonempty(s, is_digit); }
bool isdecimal(TextView s) { return all_of_nonempty(s, is_decimal); }
bool isalpha(TextView s) { return all_of_nonempty(s, is_alpha); }
bool isalnum(TextView s) { return all_of_nonempty(s, is_alnum); }
bool isascii(TextView s) {
  return std::all_of(s.begin(), s.end(), [](char32_t c) { return is_ascii(c); });
}

bool isidentifier(TextView s) {
  if (s.empty() || !tables::in_ranges(tables::identifier_start_ranges(), s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [](char32_t c) { return tables::in_ranges(tables::identifier_continue_ranges(), c); });
}

Text lower(TextView s) { return map_case(s, tables::lower_full(), true); }
Text upper(TextView s) { return map_case(s, tables::upper_full(), false); }

Text strip(TextView s) { return strip_if(s, true, true, is_space); }
Text lstrip(TextView s) { return strip_if(s, true, false, is_space); }
Text rstrip(TextView s) { return strip_if(s, false, true, is_space); }
Text strip(TextView s, TextView chars) {
  return strip_if(s, true, true, [&](char32_t c) { return in_set(chars, c); });
}
Text lstrip(TextView s, TextView chars) {
  return strip_if(s, true, false, [&](char32_t c) { return in_set(chars, c); });
}
Text rstrip(TextView s, TextView chars) {
  return strip_if(s, false, true, [&](char32_t c) { return in_set(chars, c); });
}

// The limit counts the pieces cut in the loop; what remains becomes one last piece, its leading
// white space dropped and its trailing white space kept. "  a b  c " with maxsplit 1 gives "a" and
// "b  c ". A remainder of white space alone adds nothing.
std::vector<Text> split(TextView s, long maxsplit) {
  std::vector<Text> out;
  long left = limit_of(maxsplit);
  std::size_t i = 0, n = s.size();
  while (left-- > 0) {
    while (i < n && is_space(s[i])) ++i;
    if (i == n) break;
    std::size_t j = i++;
    while (i < n && !is_space(s[i])) ++i;
    out.emplace_back(s.substr(j, i - j));
  }
  if (i < n) {
    while (i < n && is_space(s[i])) ++i;
    if (i != n) out.emplace_back(s.substr(i));
  }
  return out;
}

std::vector<Text> split(TextView s, TextView sep, long maxsplit) {
  if (sep.empty()) throw std::invalid_argument("empty separator");
  std::vector<Text> out;
  long left = limit_of(maxsplit);
  std::size_t i = 0;
  while (left-- > 0) {
    std::size_t pos = s.find(sep, i);
    if (pos == TextView::npos) break;
    out.emplace_back(s.substr(i, pos - i));
    i = pos + sep.size();
  }
  // Runs even when i equals s.size(), so the result has at least one piece: an empty s gives one
  // empty piece, and "a,,b" split at "," gives "a", "" and "b".
  out.emplace_back(s.substr(i));
  return out;
}

std::vector<Text> rsplit(TextView s, TextView sep, long maxsplit) {
  if (sep.empty()) throw std::invalid_argument("empty separator");
  std::vector<Text> out;
  long left = limit_of(maxsplit);
  std::size_t end = s.size();
  // The size test keeps end - sep.size() from wrapping below zero. Starting rfind there finds only
  // matches that end at or before end, so pieces can't overlap. "a,b,c" with maxsplit 1 cuts "c"
  // at pos 3 and leaves "a,b"; the reverse then restores reading order.
  while (left-- > 0 && end >= sep.size()) {
    std::size_t pos = s.rfind(sep, end - sep.size());
    if (pos == TextView::npos) break;
    out.emplace_back(s.substr(pos + sep.size(), end - pos - sep.size()));
    end = pos;
  }
  out.emplace_back(s.substr(0, end));
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<Text> splitlines(TextView s) {
  std::vector<Text> out;
  std::size_t i = 0, n = s.size();
  while (i < n) {
    std::size_t j = i;
    while (i < n && !is_line_break(s[i])) ++i;
    std::size_t eol = i;
    // A CR LF pair counts as one break. A final break leaves i at n and ends the loop, so "a\n"
    // gives just "a", while "a\n\nb" gives "a", "" and "b".
    if (i < n) i += (s[i] == U'\r' && i + 1 < n && s[i + 1] == U'\n') ? 2 : 1;
    out.emplace_back(s.substr(j, eol - j));
  }
  return out;
}

Text join(TextView sep, const std::vector<Text>& parts) {
  Text out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out.append(sep);
    out.append(parts[i]);
  }
  return out;
}

long find(TextView s, TextView sub, long start) {
  long n = len_of(s);
  long b = clamp_index(start, n);
  // Tests the raw start because clamping hides how far it was: an empty sub is found at 3 in "abc"
  // with start 3, but start 4 gives -1.
  if (start > n || n - b < len_of(sub)) return -1;
  std::size_t pos = s.find(sub, static_cast<std::size_t>(b));
  return pos == TextView::npos ? -1 : static_cast<long>(pos);
}

long rfind(TextView s, TextView sub) {
  std::size_t pos = s.rfind(sub);
  return pos == TextView::npos ? -1 : static_cast<long>(pos);
}

long count(TextView s, TextView sub) {
  // Handled apart because an empty sub would match at the same pos for ever. Other matches don't
  // overlap: "aa" occurs once in "aaa".
  if (sub.empty()) return len_of(s) + 1;
  long n = 0;
  for (std::size_t pos = s.find(sub); pos != TextView::npos; pos = s.find(sub, pos + sub.size())) ++n;
  return n;
}

bool contains(TextView s, TextView sub) { return s.find(sub) != TextView::npos; }
bool startswith(TextView s, TextView prefix) { return s.substr(0, prefix.size()) == prefix; }
bool endswith(TextView s, TextView suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

Text replace(TextView s, TextView old_sub, TextView new_sub, long count_limit) {
  long left = limit_of(count_limit);
  Text out;
  if (old_sub.empty()) {
    // An empty pattern matches before every code point and at the end.
    for (std::size_t i = 0; i <= s.size(); ++i) {
      // Once the limit is used up, the rest is copied unchanged: "ab" with new_sub "-" gives
      // "-a-b" for a limit of 2 and "-a-b-" without one.
      if (left > 0) {
        out.append(new_sub);
        --left;
      }
      if (i < s.size()) out.push_back(s[i]);
    }
    return out;
  }
  std::size_t i = 0;
  while (left > 0) {
    std::size_t pos = s.find(old_sub, i);
    if (pos == TextView::npos) break;
    out.append(s.substr(i, pos - i));
    out.append(new_sub);
    i = pos + old_sub.size();
    --left;
  }
  out.append(s.substr(i));
  return out;
}

Text slice(TextView s, long start, long stop) {
  long n = len_of(s);
  long b = clamp_index(start, n), e = clamp_index(stop, n);
  return e > b ? Text(s.substr(b, e - b)) : Text();
}
Text slice_from(TextView s, long start) { return slice(s, start, len_of(s)); }
Text slice_to(TextView s, long stop) { return slice(s, 0, stop); }

char32_t at(TextView s, long i) {
  long n = len_of(s);
  // Unlike slice, this doesn't clamp: for length 3, -1 reads index 2, while -4 becomes -1 and
  // throws.
  long k = i < 0 ? i + n : i;
  if (k < 0 || k >= n) throw std::out_of_range("string index out of range");
  return s[static_cast<std::size_t>(k)];
}

Text from_int(long long n) {
  std::string digits = std::to_string(n);
  return Text(digits.begin(), digits.end());
}

Text replace_surrogates(TextView s) {
  Text out(s);
  for (char32_t& c : out)
    if (is_surrogate(c)) c = kReplacementChar;
  return out;
}

}  // namespace kx::py
