// Nickname tokens glued into a message Name by OCR.
#include "chatlens/senders/sender_tokens.hpp"

#include <vector>

#include "chatlens/setup/patterns.hpp"
#include "chatlens/senders/classify.hpp"

namespace kx::chatlens {
namespace {

// One token's sender tests share its normal forms.
bool is_sender_token(py::TextView token) {
  SenderText st(token);
  return st.label() || st.wechat_name() || st.enterprise_name() || st.loose_token() ||
         k::EXTERNAL_WECHAT_SENDER_RE.matches(token) || k::WECHAT_AT_SENDER_RE.matches(token);
}

}  // namespace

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
