// Nickname tokens glued into a message Name by OCR.
#include <vector>

#include "chatlens/quotes/neighbours.hpp"
#include "chatlens/quotes/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

bool is_sender_token(py::TextView token) {
  return looks_like_sender_label(token) || is_wechat_at_sender_name(token) ||
         is_enterprise_at_sender_name(token) || is_loose_wechat_sender_token(token) ||
         k::EXTERNAL_WECHAT_SENDER_RE.matches(token) || k::WECHAT_AT_SENDER_RE.matches(token);
}

}  // namespace

// The name is judged token by token, so a nickname that itself holds blanks goes only where its
// pieces match one by one. The tokens kept are rejoined with single blanks, and a name made of
// sender tokens alone comes back as "".
py::Text strip_embedded_sender_tokens_from_name(py::TextView name) {
  const py::Text t = py::strip(name);
  if (t.empty()) return {};
  std::vector<py::Text> kept;
  for (const py::Text& raw : py::split(t)) {
    py::Text token = py::strip(raw);
    if (token.empty() || is_sender_token(token)) continue;
    kept.push_back(std::move(token));
  }
  return py::strip(py::join(U" ", kept));
}

}  // namespace kx::chatlens
