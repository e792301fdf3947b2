// Python re's operations over PCRE2's 32-bit library (offsets are code points).
#define PCRE2_CODE_UNIT_WIDTH 32
#include "common/pysem/regex.hpp"

#include <pcre2.h>

#include <array>
#include <mutex>
#include <stdexcept>

#include "common/pysem/regex_template.hpp"
#include "common/pysem/regex_translate.hpp"

namespace kx::py {

namespace {

// UTF with Unicode properties; a subject holding a lone surrogate (possible
// in a Python str) simply does not match there instead of being refused.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

// A negative return, as for an error code PCRE2 does not know, skips the loop and gives an empty
// string. Units outside ASCII become '?', so the text can go into an exception message as it is.
std::string pcre2_message(int code) {
  PCRE2_UCHAR32 buf[256];
  int n = pcre2_get_error_message(code, buf, 256);
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(buf[i] < 0x80 ? static_cast<char>(buf[i]) : '?');
  return out;
}

// PCRE2's unit is a 32-bit unsigned integer under the width chosen above, the same size as
// char32_t, so text is handed over without conversion.
PCRE2_SPTR as_sptr(const char32_t* p) { return reinterpret_cast<PCRE2_SPTR>(p); }

struct MatchDataDeleter {
  void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
};
using MatchDataPtr = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

}  // namespace

// One translated pattern, compiled once per anchoring on first use; shared
// read-only by every copy of the Regex and by every thread.
struct Regex::Impl {
  detail::Translation translation;
  // Held by its own shared pointer because each Match keeps a reference to it: names can then
  // still be looked up after the Regex is gone.
  std::shared_ptr<const std::vector<std::pair<std::string, int>>> names;
  Text python_pattern;
  // Both arrays are indexed by the value of Anchor, so a new enumerator needs a larger size here.
  // They are mutable because the const method code() fills them lazily.
  mutable std::array<std::once_flag, 3> once;
  mutable std::array<pcre2_code*, 3> codes{};

  ~Impl() {
    // Slots whose anchoring was never asked for are still null.
    for (pcre2_code* c : codes)
      if (c) pcre2_code_free(c);
  }

  pcre2_code* compile(uint32_t extra) const {
    int err = 0;
    PCRE2_SIZE offset = 0;
    const std::u32string& pat = translation.pcre_pattern;
    // The length is passed explicitly, so a NUL inside the pattern is an ordinary character and
    // does not end it.
    pcre2_code* code = pcre2_compile(as_sptr(pat.data()), pat.size(), kCompileOptions | extra, &err, &offset, nullptr);
    if (!code)
      throw std::invalid_argument("cannot compile pattern '" + to_utf8(python_pattern) + "': " + pcre2_message(err));
    // Without JIT support PCRE2 keeps interpreting the pattern, which gives
    // the same results.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return code;
  }

  // If compile throws, call_once leaves the flag unset, so the next caller tries again. Once it
  // has succeeded, the slot is never written again, and reading it after call_once needs no lock.
  const pcre2_code* code(Regex::Anchor anchor) const {
    auto i = static_cast<std::size_t>(anchor);
    std::call_once(once[i], [&] {
      // Anchoring the end inside the engine makes it backtrack for a match that reaches the end.
      // With the pattern a|ab on "ab", Start stops at "a", while Both goes on to the second branch
      // and gives "ab"; checking the end of a Start match afterwards would miss that.
      uint32_t extra = anchor == Regex::Anchor::None    ? 0
                       : anchor == Regex::Anchor::Start ? PCRE2_ANCHORED
                                                        : PCRE2_ANCHORED | PCRE2_ENDANCHORED;
      codes[i] = compile(extra);
    });
    return codes[i];
  }
};

// ---- Match -----------------------------------------------------------------

std::optional<Text> Match::group(int index) const {
  if (index < 0 || index >= static_cast<int>(spans_.size())) throw std::out_of_range("no such group");
  auto [b, e] = spans_[static_cast<std::size_t>(index)];
  // A start of -1 marks a group that took no part. A group that matched the empty text has b == e
  // >= 0 and gives an empty Text instead.
  if (b < 0) return std::nullopt;
  return subject_->substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b));
}

std::optional<Text> Match::group(const std::string& name) const {
  // names_ is null in a default-constructed Match, so a lookup by name there ends in the same
  // exception as an unknown name.
  if (names_)
    for (const auto& [n, index] : *names_)
      if (n == name) return group(index);
  throw std::out_of_range("no such group");
}

Text Match::group_or(int index, TextView fallback) const {
  auto g = group(index);
  return g ? *g : Text(fallback);
}

long Match::start(int index) const {
  // A default-constructed Match has no spans at all, so even index 0 throws there.
  if (index < 0 || index >= static_cast<int>(spans_.size())) throw std::out_of_range("no such group");
  return spans_[static_cast<std::size_t>(index)].first;
}

long Match::end(int index) const {
  if (index < 0 || index >= static_cast<int>(spans_.size())) throw std::out_of_range("no such group");
  return spans_[static_cast<std::size_t>(index)].second;
}

std::vector<std::optional<Text>> Match::groups() const {
  std::vector<std::optional<Text>> out;
  // Starts at 1 because span 0 is the whole match.
  for (int i = 1; i < static_cast<int>(spans_.size()); ++i) out.push_back(group(i));
  return out;
}

Text Match::expand(TextView repl_template) const {
  static const std::vector<std::pair<std::string, int>> kNoNames;
  // The template is parsed anew on each call; for many matches, subn parses it once and reuses the
  // pieces. A piece with a negative group is literal text, otherwise it names the group to insert,
  // and an absent group inserts nothing.
  auto pieces = detail::parse_template(repl_template, group_count(), names_ ? *names_ : kNoNames);
  Text out;
  for (const auto& p : pieces) out += p.group < 0 ? p.literal : group_or(p.group, U"");
  return out;
}

// ---- Regex -----------------------------------------------------------------

Regex::Regex(TextView python_pattern, int flags) : pattern_(python_pattern), flags_(flags) {
  auto impl = std::make_shared<Impl>();
  impl->python_pattern = pattern_;
  try {
    impl->translation = detail::translate_python_pattern(python_pattern, flags);
  } catch (const std::invalid_argument& e) {
    // Rethrown so that the message carries the pattern as well as the translator's reason.
    throw std::invalid_argument("bad pattern '" + to_utf8(pattern_) + "': " + e.what());
  }
  impl->names = std::make_shared<const std::vector<std::pair<std::string, int>>>(impl->translation.names);
  impl->code(Anchor::None);  // report a bad pattern now, not on first use
  impl_ = std::move(impl);
}

Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;
// Moving empties impl_ in the source object, which may then be assigned to or destroyed but not
// used for matching or group queries.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

int Regex::group_count() const { return impl_->translation.group_count; }
std::vector<std::pair<std::string, int>> Regex::group_index() const { return impl_->translation.names; }

std::optional<Match> Regex::run(std::shared_ptr<const Text> subject, long pos, Anchor anchor,
                                bool not_empty_at_start) const {
  const Text& s = *subject;
  long n = static_cast<long>(s.size());
  // Positions are clamped and not refused: on a text of 4 code points, -3 becomes 0 and 10 becomes
  // 4, where an empty match is still possible.
  pos = pos < 0 ? 0 : (pos > n ? n : pos);
  const pcre2_code* code = impl_->code(anchor);
  int groups = impl_->translation.group_count;
  // The match data belongs to this call, so threads running the same Regex share just the
  // read-only code. With room for all groups plus the whole match, pcre2_match has no reason to
  // return 0, its sign for too few slots.
  MatchDataPtr md(pcre2_match_data_create(static_cast<uint32_t>(groups + 1), nullptr));
  if (!md) throw std::bad_alloc();
  uint32_t options = not_empty_at_start ? PCRE2_NOTEMPTY_ATSTART : 0;
  // The whole subject is passed with a start offset, not a substring, so lookbehind and \b can see
  // the text before pos and ^ does not take pos for the start of the text.
  int rc = pcre2_match(code, as_sptr(s.data()), s.size(), static_cast<PCRE2_SIZE>(pos), options, md.get(), nullptr);
  // JIT code runs on a small fixed stack. When that runs out, the same match is repeated by the
  // interpreter, which does not use that stack.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
    rc = pcre2_match(code, as_sptr(s.data()), s.size(), static_cast<PCRE2_SIZE>(pos), options | PCRE2_NO_JIT,
                     md.get(), nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0)
    throw std::runtime_error("regex '" + to_utf8(pattern_) + "' failed: " + pcre2_message(rc));
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
  Match m;
  m.subject_ = std::move(subject);
  m.names_ = impl_->names;
  m.spans_.reserve(static_cast<std::size_t>(groups + 1));
  for (int i = 0; i <= groups; ++i) {
    PCRE2_SIZE b = ov[2 * i], e = ov[2 * i + 1];
    // rc is one more than the highest group that took part, so later groups are absent, and
    // earlier ones may be unset too. For (a)|(b)|(c) on "b", rc is 3: group 1 is unset, group 2
    // has a span and group 3 is caught by i >= rc.
    if (i >= rc || b == PCRE2_UNSET) {
      m.spans_.emplace_back(-1, -1);
    } else {
      m.spans_.emplace_back(static_cast<long>(b), static_cast<long>(e));
    }
  }
  return m;
}

std::optional<Match> Regex::match(TextView s, long pos) const {
  // The text is copied because the Match refers to its subject later, when the caller's view may
  // no longer be valid.
  return run(std::make_shared<const Text>(s), pos, Anchor::Start, false);
}

std::optional<Match> Regex::search(TextView s, long pos) const {
  return run(std::make_shared<const Text>(s), pos, Anchor::None, false);
}

std::optional<Match> Regex::fullmatch(TextView s) const {
  return run(std::make_shared<const Text>(s), 0, Anchor::Both, false);
}

// Python's iteration: each search starts where the last match ended; after
// an empty match the next one may start there only if it is not empty.
void Regex::for_each_match(TextView s, long limit, const std::function<void(const Match&)>& fn) const {
  // One copy of the text is shared by all matches of the iteration, so those that finditer returns
  // stay usable after s is gone.
  auto subject = std::make_shared<const Text>(s);
  long pos = 0, count = 0;
  bool must_advance = false;
  while (limit == 0 || count < limit) {  // a negative limit allows none, as in re
    auto m = run(subject, pos, Anchor::None, must_advance);
    if (!m) break;
    fn(*m);
    ++count;
    // For a* on "ba", the first match is empty at 0. The next search, barred from an empty match
    // at 0, finds "a" at 1 to 2, and the one after finds the empty match at 2. The last search
    // then fails and ends the loop. Without this flag the first empty match would repeat forever.
    must_advance = m->end() == m->start();
    pos = m->end();
    if (pos > static_cast<long>(s.size())) break;
  }
}

std::vector<Match> Regex::finditer(TextView s) const {
  std::vector<Match> out;
  for_each_match(s, 0, [&](const Match& m) { out.push_back(m); });
  return out;
}

std::vector<Text> Regex::findall(TextView s) const {
  int groups = group_count();
  if (groups > 1)
    throw std::invalid_argument("findall on a pattern with " + std::to_string(groups) +
                                " groups gives rows of groups: use findall_groups");
  std::vector<Text> out;
  // groups is 0 or 1 here, so it doubles as the index of the group to return.
  for_each_match(s, 0, [&](const Match& m) { out.push_back(m.group_or(groups, U"")); });
  return out;
}

std::vector<std::vector<Text>> Regex::findall_groups(TextView s) const {
  // With no groups in the pattern, each match still gives a row, but an empty one.
  int groups = group_count();
  std::vector<std::vector<Text>> out;
  for_each_match(s, 0, [&](const Match& m) {
    std::vector<Text> row;
    for (int i = 1; i <= groups; ++i) row.push_back(m.group_or(i, U""));
    out.push_back(std::move(row));
  });
  return out;
}

Text Regex::sub_fn(const std::function<Text(const Match&)>& fn, TextView s, long count) const {
  Text out;
  long last = 0;
  for_each_match(s, count, [&](const Match& m) {
    // Copies the text between the previous match and this one. The offsets come from a copy of s,
    // so they are valid in s itself.
    out.append(s.substr(static_cast<std::size_t>(last), static_cast<std::size_t>(m.start() - last)));
    out += fn(m);
    last = m.end();
  });
  // The tail after the last match; with no match, last is still 0 and this is the whole text.
  out.append(s.substr(static_cast<std::size_t>(last)));
  return out;
}

std::pair<Text, long> Regex::subn(TextView repl_template, TextView s, long count) const {
  // Parsed once before the first match, and therefore also when nothing matches.
  auto pieces = detail::parse_template(repl_template, group_count(), impl_->translation.names);
  long n = 0;
  Text out = sub_fn(
      [&](const Match& m) {
        ++n;
        Text piece;
        for (const auto& p : pieces) piece += p.group < 0 ? p.literal : m.group_or(p.group, U"");
        return piece;
      },
      s, count);
  return {std::move(out), n};
}

Text Regex::sub(TextView repl_template, TextView s, long count) const {
  return subn(repl_template, s, count).first;
}

// The result holds one more piece of plain text than there are matches, with the groups in
// between: (,) on "a,b" gives "a", ",", "b". Empty matches split too, so x* on "ab" gives "", "a",
// "b", "".
std::vector<std::optional<Text>> Regex::split(TextView s, long maxsplit) const {
  std::vector<std::optional<Text>> out;
  long last = 0;
  for_each_match(s, maxsplit, [&](const Match& m) {
    out.emplace_back(Text(s.substr(static_cast<std::size_t>(last), static_cast<std::size_t>(m.start() - last))));
    for (int i = 1; i <= m.group_count(); ++i) out.push_back(m.group(i));
    last = m.end();
  });
  out.emplace_back(Text(s.substr(static_cast<std::size_t>(last))));
  return out;
}

}  // namespace kx::py
