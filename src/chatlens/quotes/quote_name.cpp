/*
 * Splits a quote bubble's Name, read as one run of text, into reply, author and quoted text, and
 * writes these in the quote-reply form. QuoteNameReader works in steps, each run on first use and
 * then kept: sender tokens are stripped, the stripped text is split, and the parts are formatted.
 * The split takes the author off the front, checks it, then looks for the place where the reply
 * begins. When a step fails there are no parts, and formatting falls back to the unsplit text.
 */
#include "chatlens/quotes/quote_name.hpp"

#include <array>
#include <vector>

#include "chatlens/intake/noise.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/senders/sender_tokens.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kAuthorMaxLength = 22;
constexpr std::size_t kPlainAuthorMaxLength = 10;
constexpr long kCueMinIndex = 3;  // a cue word at index 0..2 is part of the quote
constexpr std::size_t kShortLastWord = 8;

const py::Regex kAuthorWithRemarkAndColon{UR"(^(.+?[）)]\s*[：:])\s*(.*)$)"};
const py::Regex kAuthorWithRemark{UR"(^(.+?[）)]\s+)(.+)$)"};
const py::Regex kRemark{UR"([（(][^)）]{1,16}[)）])"};
const py::Regex kRemarkColon{UR"([）)]\s*[：:])"};
const py::Regex kAuthorWithColon{UR"(^(.+?[：:])\s*(.*)$)"};

// Words at which a reply begins, tried in this order.
const std::array<py::TextView, 13> kReplyCueWords = {
    U"啥时候", U"什么时候", U"怎么", U"为什么", U"是不是", U"能不能", U"可不可以",
    U"不如", U"感觉", U"？", U"?", U"！", U"!"};

struct AuthorAndRest {
  py::Text author;
  py::Text rest;
};

py::Text author_without_colons(py::TextView head) { return py::strip(py::rstrip(head, U"：:")); }

py::Text without_blanks(py::TextView s) { return py::replace(s, U" ", U""); }

// The author and what follows it; none when the Name gives up.
std::optional<AuthorAndRest> take_author(const py::Text& t) {
  // The strictest form goes first: a closing bracket with a colon after it. "A(B)：C D" gives
  // author "A(B)" and rest "C D".
  if (auto m = kAuthorWithRemarkAndColon.match(t))
    return AuthorAndRest{author_without_colons(m->group_or(1, U"")), py::strip(m->group_or(2, U""))};
  if (auto m = kAuthorWithRemark.match(t); m && kRemark.found_in(m->group_or(1, U""))) {
    AuthorAndRest ar{py::strip(m->group_or(1, U"")), py::strip(m->group_or(2, U""))};
    if (!kRemarkColon.found_in(t)) {
      // Without a colon a bracket followed by a blank is weak evidence, so a sender label, or a
      // rest that repeats the author, ends the attempt here instead of falling through to the
      // plain colon form.
      if (looks_like_sender_label(ar.author)) return std::nullopt;
      if (py::startswith(ar.rest, ar.author) || without_blanks(ar.rest) == without_blanks(ar.author))
        return std::nullopt;
    }
    return ar;
  }
  if (auto m = kAuthorWithColon.match(t))
    return AuthorAndRest{author_without_colons(m->group_or(1, U"")), py::strip(m->group_or(2, U""))};
  return std::nullopt;
}

bool author_is_acceptable(const AuthorAndRest& ar) {
  const py::Text& a = ar.author;
  if (a.empty() || ar.rest.empty()) return false;
  if (is_chat_scroll_badge_text(a)) return false;
  if (a.size() > kAuthorMaxLength) return false;
  // Up to 10 characters pass as they are; 11 to 22 must also look like an author by one of the
  // tests below.
  if (a.size() <= kPlainAuthorMaxLength) return true;
  // take_author strips the colon, so one is put back for the author-line test.
  return looks_like_quote_block_line(a + U"：") || is_quote_author_fragment(a) || is_wechat_at_sender_name(a) ||
         is_enterprise_at_sender_name(a);
}

// (quoted, reply) cut out of the rest; none when it has one word.
std::optional<std::pair<py::Text, py::Text>> cut_reply(const py::Text& rest) {
  // List order decides, not position in the text, and only a cue's first occurrence is looked at.
  // In "明天去吗怎么走？" the cue 怎么 stands at index 4, so "明天去吗" is quoted and "怎么走？" is the reply, cue
  // included.
  for (py::TextView cue : kReplyCueWords) {
    const long at = py::find(rest, cue);
    if (at >= kCueMinIndex) return std::pair{py::strip(py::slice_to(rest, at)), py::strip(py::slice_from(rest, at))};
  }
  // With two or more "@", the last one opens the reply.
  if (py::count(rest, U"@") >= 2) {
    const long k = py::rfind(rest, U"@");
    return std::pair{py::strip(py::slice_to(rest, k)), py::strip(py::slice_from(rest, k))};
  }
  std::vector<py::Text> words = py::split(rest);
  if (words.size() < 2) return std::nullopt;
  // A short last word takes the word before it along, but only if a word is left to quote: "a b c
  // d" gives "a b" and "c d", while "a b" gives "a" and "b".
  std::size_t reply_words = words.back().size() < kShortLastWord && words.size() >= 3 ? 2 : 1;
  const std::vector<py::Text> quoted(words.begin(), words.end() - static_cast<long>(reply_words));
  const std::vector<py::Text> reply(words.end() - static_cast<long>(reply_words), words.end());
  return std::pair{py::join(U" ", quoted), py::join(U" ", reply)};
}

// The split itself, on the Name without its nickname tokens.
std::optional<QuoteParts> split_stripped_name(const py::Text& t) {
  // A Name that already holds 引用 is not split again.
  if (t.empty() || py::contains(t, U"引用")) return std::nullopt;
  const std::optional<AuthorAndRest> ar = take_author(t);
  if (!ar || !author_is_acceptable(*ar)) return std::nullopt;
  auto cut = cut_reply(ar->rest);
  if (!cut) return std::nullopt;
  auto& [quoted, reply] = *cut;
  if (py::startswith(reply, U"@") && looks_like_standalone_at_message(reply)) return std::nullopt;
  return QuoteParts{std::move(reply), ar->author, std::move(quoted)};
}

}  // namespace

py::Text plain_quote_reply_name(const QuoteParts& parts) {
  const auto& [reply, author, quoted] = parts;
  return reply + py::Text(kQuoteCiteJoint) + author + py::Text(kQuoteOfJoint) + quoted + U" ";
}

py::Text trimmed_quote_reply_name(py::TextView reply, py::TextView author, py::TextView quoted) {
  py::Text joined(reply);
  joined += kQuoteCiteJoint;
  joined += author;
  joined += kQuoteOfJoint;
  joined += quoted;
  return py::strip(joined) + U" ";
}

const py::Text& QuoteNameReader::without_sender_tokens() {
  if (!stripped_) stripped_ = strip_embedded_sender_tokens_from_name(name_);
  return *stripped_;
}

const std::optional<QuoteParts>& QuoteNameReader::parts() {
  // The outer optional records that the split was tried, the inner one its result, so a failed
  // split is not repeated.
  if (!parts_) parts_ = split_stripped_name(without_sender_tokens());
  return *parts_;
}

const py::Text& QuoteNameReader::formatted() {
  if (formatted_) return *formatted_;
  if (!parts()) {
    py::Text base = without_sender_tokens();
    // If stripping the tokens left nothing, the Name itself is kept, so its text is not lost.
    if (base.empty()) base = py::strip(name_);
    formatted_ = with_trailing_blank(base);
  } else if (is_invalid_quote_author(std::get<1>(*parts()))) {
    formatted_ = with_trailing_blank(strip_spurious_quote_suffix(name_));
  } else {
    formatted_ = plain_quote_reply_name(*parts());
  }
  return *formatted_;
}

// Returned by value, since the reader that owns the parts ends with this statement.
std::optional<QuoteParts> split_quote_reply_name_parts(py::TextView name) { return QuoteNameReader(name).parts(); }

py::Text format_quote_reply_name(py::TextView name) { return QuoteNameReader(name).formatted(); }

}  // namespace kx::chatlens
