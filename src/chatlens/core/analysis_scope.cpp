/*
 * Keeps the open scopes of each thread as a chain linked through previous_, with the innermost in
 * active_scope. Remembered answers are sought in one scope, while facts and the look are searched
 * outwards along the chain. Closing a scope restores its predecessor, so scopes must close in the
 * reverse order of opening, on the thread that opened them.
 */
#include "chatlens/core/analysis_scope.hpp"

#include <cstdlib>
#include <string_view>

namespace kx::chatlens {
namespace {

thread_local AnalysisScope* active_scope = nullptr;

bool memory_switched_off() {
  const char* value = std::getenv(kMemoryVariable);
  // Only the exact text "off" counts; "OFF" or "0" leaves the memory on.
  return value && std::string_view(value) == "off";
}

}  // namespace

AnalysisScope::AnalysisScope(const cv::Mat& screenshot)
    : screenshot_(screenshot), previous_(active_scope), remembering_(!memory_switched_off()) {
  active_scope = this;
}

AnalysisScope::~AnalysisScope() { active_scope = previous_; }

AnalysisScope* AnalysisScope::covering(const cv::Mat& image) {
  AnalysisScope* scope = active_scope;
  if (!scope || !scope->remembering_ || image.empty() || scope->screenshot_.empty()) return nullptr;
  const cv::Mat& shot = scope->screenshot_;
  // A cropped view keeps its parent's buffer start and row step, while a clone has its own buffer
  // and is refused.
  const bool same_buffer = image.datastart == shot.datastart && image.dataend <= shot.dataend &&
                           image.step[0] == shot.step[0] && image.type() == shot.type();
  return same_buffer ? scope : nullptr;
}

AnalysisScope* AnalysisScope::current() {
  return active_scope && active_scope->remembering_ ? active_scope : nullptr;
}

AnalysisScope* AnalysisScope::open_on_thread() { return active_scope; }

bool AnalysisScope::holds_text_fact(std::string_view fact, std::u32string_view text) const {
  for (const AnalysisScope* s = this; s; s = s->previous_)
    if (s->facts_.count(std::pair<std::string_view, std::u32string_view>{fact, text})) return true;
  return false;
}

const PageLook* AnalysisScope::look_in_force() const {
  for (const AnalysisScope* s = this; s; s = s->previous_)
    if (s->look_) return &*s->look_;
  return nullptr;
}

bool text_fact_holds(const char* fact, const py::Text& text) {
  const AnalysisScope* scope = AnalysisScope::open_on_thread();
  return scope && scope->holds_text_fact(fact, text);
}

AnalysisScope::RegionKey AnalysisScope::region_of(const cv::Mat& image) const {
  // The offset is in bytes: with 3-byte pixels and a row step of 300, a view at x 10, y 2 starts
  // at 630. The image must be one that covering() accepts, or the subtraction has no meaning.
  return {image.data - screenshot_.datastart, image.rows, image.cols, image.type()};
}

}  // namespace kx::chatlens
