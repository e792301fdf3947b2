// Scroll-badge items ("3条新消息") and quote tails that name the badge.
#include "chatlens/intake/noise.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex kQuoteAuthor{UR"(引用\s+(.+?)\s+的消息\s*:)"};
const py::Regex kQuoteTail{UR"(\s*引用\s+.+\s+的消息\s*:\s*.+$)"};

// The Name without a quote tail whose author is the badge; none when the
// Name keeps its tail.
std::optional<py::Text> without_badge_quote_tail(const py::Text& name) {
  if (!py::contains(name, U"引用")) return std::nullopt;
  const std::optional<py::Match> m = kQuoteAuthor.search(name);
  if (!m || !is_chat_scroll_badge_text(py::strip(m->group_or(1, U"")))) return std::nullopt;
  return py::strip(kQuoteTail.sub(U"", name, 1));
}

}  // namespace

PseudoItem renamed_item(const PseudoItem& it, py::Text name) {
  PseudoItem out = it;
  out.name = std::move(name);
  return out;
}

Items prune_chat_scroll_badge_items(const Items& items) {
  Items out;
  out.reserve(items.size());
  for (const PseudoItem& it : items) {
    if (it.kind != U"message") {
      out.push_back(it);
      continue;
    }
    const py::Text name = py::strip(it.name);
    if (is_chat_scroll_badge_text(name)) continue;
    const std::optional<py::Text> cleaned = without_badge_quote_tail(name);
    if (!cleaned) {
      out.push_back(it);
    } else if (!cleaned->empty()) {
      out.push_back(renamed_item(it, *cleaned + U" "));
    }
  }
  return out;
}

}  // namespace kx::chatlens
