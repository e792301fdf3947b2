// The memory of one analysis of one screenshot.  While an analysis runs, the
// detectors and the crop readers answer a repeated question about that
// screenshot from what they worked out the first time: each pixel detection
// runs once per image region, each crop is read once per rect, scale and
// engine.  Outside an analysis (a pass or detector called on its own) they
// compute afresh, as before.
//
// A question about a text alone (a fix table run over a nickname line, a
// nickname test) is answered once per text within an analysis too: lines
// repeat across the passes that read them.
//
// An image belongs to the analysis when it is the screenshot itself or a
// view into its buffer; such a region is keyed by its place in the buffer,
// so a sub-image never evicts the whole image's answer and no lookup reads
// the pixels.  The scope holds the screenshot's buffer, which must not change
// while the scope lives.  A scope belongs to the thread that opened it.
//
// KESTRIX_ANALYSIS_MEMORY=off (read when a scope opens) makes every question
// computed afresh: a check that a result does not depend on the memory.
#pragma once

#include <any>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

inline constexpr const char* kMemoryVariable = "KESTRIX_ANALYSIS_MEMORY";

namespace detail {

// The order of the memory's keys, a question and what it is about (a region
// of the screenshot, a text), across their stored form and the views a
// lookup uses, so that a lookup copies neither.  Texts are ordered by length
// first and then by their bytes: any strict order serves a lookup, and this
// one decides most pairs at once and the rest with one block compare.
struct QuestionKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const std::string_view qa = a.first, qb = b.first;
    if (qa.size() != qb.size()) return qa.size() < qb.size();
    if (const int by_question = std::memcmp(qa.data(), qb.data(), qa.size()); by_question != 0) return by_question < 0;
    if constexpr (std::is_convertible_v<decltype(a.second), std::u32string_view>) {
      const std::u32string_view ta = a.second, tb = b.second;
      if (ta.size() != tb.size()) return ta.size() < tb.size();
      return std::memcmp(ta.data(), tb.data(), ta.size() * sizeof(char32_t)) < 0;
    } else {
      return a.second < b.second;  // regions
    }
  }
};

}  // namespace detail

class AnalysisScope {
 public:
  // Opens the scope on this thread; the previous one returns when it closes.
  explicit AnalysisScope(const cv::Mat& screenshot);
  ~AnalysisScope();
  AnalysisScope(const AnalysisScope&) = delete;
  AnalysisScope& operator=(const AnalysisScope&) = delete;

  // The scope whose screenshot `image` is (or views into), on this thread.
  static AnalysisScope* covering(const cv::Mat& image);
  // The scope open on this thread, if it remembers answers.
  static AnalysisScope* current();

  // Where a region of the screenshot lies: offset in the buffer, size, type.
  using RegionKey = std::tuple<std::ptrdiff_t, int, int, int>;
  RegionKey region_of(const cv::Mat& image) const;

  // The stored answer of `question` about a region, or nullptr.
  template <class Result>
  const Result* find(std::string_view question, const RegionKey& region) const {
    const auto hit = answers_.find(std::pair<std::string_view, RegionKey>{question, region});
    return hit == answers_.end() ? nullptr : std::any_cast<Result>(&hit->second);
  }
  // The answers about regions, moved out of this scope; and those of a scope
  // on the same screenshot taken in (this scope's own answer stays where
  // both have one).
  using RegionAnswers = std::map<std::pair<std::string, RegionKey>, std::any, detail::QuestionKeyLess>;
  RegionAnswers take_answers() {
    RegionAnswers out;
    out.swap(answers_);
    return out;
  }
  void adopt_answers(RegionAnswers answers) { answers_.merge(answers); }

  template <class Result>
  const Result& store(std::string_view question, const RegionKey& region, Result result) {
    auto [at, _] = answers_.insert_or_assign({std::string(question), region}, std::any(std::move(result)));
    return *std::any_cast<Result>(&at->second);
  }

  // The stored answer of `question` about a text, or nullptr.
  template <class Result>
  const Result* find_text(std::string_view question, std::u32string_view text) const {
    const auto hit = texts_.find(std::pair<std::string_view, std::u32string_view>{question, text});
    return hit == texts_.end() ? nullptr : std::any_cast<Result>(&hit->second);
  }
  // Facts about texts that the screenshot's pixels decided (a nickname
  // line whose company suffix is drawn in the enterprise colour).  Unlike
  // the remembered answers they hold whether or not the memory is on: they
  // are evidence, not a cache.
  // A fact noted in a scope holds in the scopes opened inside it.
  static AnalysisScope* open_on_thread();
  void note_text_fact(const std::string& fact, py::Text text) { facts_.emplace(fact, std::move(text)); }
  bool holds_text_fact(std::string_view fact, std::u32string_view text) const;

  // The screenshot's measured look (core/page_look.hpp), noted once when
  // the analysis starts; like the facts it holds in the scopes opened inside.
  void set_look(const PageLook& look) { look_ = look; }
  const PageLook* look_in_force() const;

  template <class Result>
  const Result& store_text(const std::string& question, py::Text text, Result result) {
    auto [at, _] = texts_.insert_or_assign({question, std::move(text)}, std::any(std::move(result)));
    return *std::any_cast<Result>(&at->second);
  }

 private:
  using TextKey = std::pair<std::string, py::Text>;  // a question about a text

  cv::Mat screenshot_;
  AnalysisScope* previous_;
  bool remembering_;
  RegionAnswers answers_;
  std::map<TextKey, std::any, detail::QuestionKeyLess> texts_;
  std::set<TextKey, detail::QuestionKeyLess> facts_;
  std::optional<PageLook> look_;
};

// Whether the open analysis on this thread noted `fact` about `text`.
bool text_fact_holds(const char* fact, const py::Text& text);

// The detector's answer for `image`: once per region within an analysis,
// computed afresh outside one.
template <class Result, class Compute>
Result detect_once(std::string_view detector, const cv::Mat& image, Compute&& compute) {
  AnalysisScope* scope = AnalysisScope::covering(image);
  if (!scope) return compute();
  const AnalysisScope::RegionKey region = scope->region_of(image);
  if (const Result* known = scope->find<Result>(detector, region)) return *known;
  return scope->store<Result>(detector, region, compute());
}

// The answer of a question about a text alone (a fix table's repair, a
// nickname test): once per text within an analysis, computed afresh outside
// one.
template <class Result, class Compute>
Result text_once(const char* question, py::TextView text, Compute&& compute) {
  AnalysisScope* scope = AnalysisScope::current();
  if (!scope) return compute();
  if (const Result* known = scope->find_text<Result>(question, text)) return *known;
  return scope->store_text<Result>(question, py::Text(text), compute());
}

}  // namespace kx::chatlens
