// Regular expressions with the dialect and results of Python's `re`.
//
// Patterns are written exactly as their Python source (for example
// U"^\\d{1,2}:\\d{2}$") and compiled once; a pattern constant is built at
// set-up and shared by every call without a lock.  The engine is PCRE2's
// 32-bit library in UTF mode with Unicode properties and JIT, so offsets are
// code points.  Where PCRE2's dialect differs from Python's (\s, \w, \d, \b,
// \uXXXX, $ before a final newline, (?P<name>...), group templates), the
// pattern and the templates are translated to the same meaning; IGNORECASE
// is applied by the re module's own case rules, not PCRE2's folding.
//
// Known differences from re: a back reference under IGNORECASE compares
// with PCRE2's case folding (re compares simple lower case: they differ for
// letters such as Σ/σ/ς, ſ/s, İ/i); a lone surrogate in the subject is
// matched by nothing; \N{NAME} escapes and repeat counts above 65535 are
// refused; a match that exceeds PCRE2's backtracking limit raises
// std::runtime_error where re would keep searching.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx::py {

// Flag values are Python's re flag values.
enum ReFlag : int {
  RE_IGNORECASE = 2,
  RE_MULTILINE = 8,
  RE_DOTALL = 16,
  RE_UNICODE = 32,  // the default for str patterns
  RE_VERBOSE = 64,
  RE_ASCII = 256,
};

class Match {
 public:
  // Group text, or nullopt for a group that did not take part.
  std::optional<Text> group(int index = 0) const;
  std::optional<Text> group(const std::string& name) const;
  Text group_or(int index, TextView fallback) const;  // m.group(i) or fallback
  long start(int index = 0) const;  // -1 for a group that did not take part
  long end(int index = 0) const;
  std::pair<long, long> span(int index = 0) const { return {start(index), end(index)}; }
  int group_count() const { return static_cast<int>(spans_.size()) - 1; }
  std::vector<std::optional<Text>> groups() const;  // groups 1..n
  // m.expand(template): the replacement text that sub would insert.
  Text expand(TextView repl_template) const;

 private:
  friend class Regex;
  std::shared_ptr<const Text> subject_;
  std::vector<std::pair<long, long>> spans_;  // [0] is the whole match
  std::shared_ptr<const std::vector<std::pair<std::string, int>>> names_;
};

class Regex {
 public:
  // Compiles the Python pattern; an invalid pattern raises
  // std::invalid_argument naming the pattern and PCRE2's reason.
  explicit Regex(TextView python_pattern, int flags = 0);
  Regex(const Regex&);
  Regex& operator=(const Regex&);
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  ~Regex();

  const Text& pattern() const { return pattern_; }  // the Python source
  int flags() const { return flags_; }

  // Python's re.match (anchored at pos), re.search, re.fullmatch.
  std::optional<Match> match(TextView s, long pos = 0) const;
  std::optional<Match> search(TextView s, long pos = 0) const;
  std::optional<Match> fullmatch(TextView s) const;
  bool matches(TextView s) const { return match(s).has_value(); }
  bool found_in(TextView s) const { return search(s).has_value(); }

  std::vector<Match> finditer(TextView s) const;
  // re.findall: whole matches with no groups, group 1 with one group (an
  // absent group gives the empty text, as in Python).  A pattern with more
  // groups gives tuples in Python: use findall_groups (std::invalid_argument here).
  std::vector<Text> findall(TextView s) const;
  // re.findall for a pattern with several groups: one row of groups per match.
  std::vector<std::vector<Text>> findall_groups(TextView s) const;
  int group_count() const;
  // Group names and their numbers (Pattern.groupindex).
  std::vector<std::pair<std::string, int>> group_index() const;

  // re.sub with a Python replacement template (\1, \g<1>, \g<name>, \n ...).
  Text sub(TextView repl_template, TextView s, long count = 0) const;
  // re.sub with a function of the match.
  Text sub_fn(const std::function<Text(const Match&)>& fn, TextView s, long count = 0) const;
  // re.subn: the text and the number of replacements.
  std::pair<Text, long> subn(TextView repl_template, TextView s, long count = 0) const;

  // re.split with maxsplit (0 = no limit); captured groups are included as
  // Python includes them (nullopt for a group that did not take part).
  std::vector<std::optional<Text>> split(TextView s, long maxsplit = 0) const;

 private:
  struct Impl;
  enum class Anchor { None, Start, Both };
  std::optional<Match> run(std::shared_ptr<const Text> subject, long pos, Anchor anchor,
                           bool not_empty_at_start) const;
  // Calls fn for each match of Python's iteration (finditer, sub, split),
  // at most `limit` times (0 = no limit; negative = none, as re does).
  void for_each_match(TextView s, long limit, const std::function<void(const Match&)>& fn) const;
  Text pattern_;
  int flags_ = 0;
  std::shared_ptr<const Impl> impl_;
};

}  // namespace kx::py
