/*
 * Decides by a chain of early returns whether a row is only a sender's nickname. The exemptions
 * for real messages run first, because the looser name tests after them could also match a short
 * reply or a mention.
 */
#include "chatlens/borrowed/should_hide_sender_row.hpp"

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/senders/boundaries.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool should_hide_sender_row(const PseudoItem& it) {
  static const py::Regex latin_name(U"[A-Za-z]{2,16}");
  const Text n = py::strip(it.name);
  const bool message = it.kind == U"message";
  if (message && (k::VALID_SHORT_REPLY.contains(n) || is_common_short_reply(n))) return false;
  if (message && is_body_at_mention(n)) return false;
  if (it.kind == U"sender") return true;
  if (it.extras.get_text("role") == U"sender_label") return true;
  if (is_sender_only_item(it)) return true;
  if (looks_like_left_nickname_row_item(it)) return true;
  if (is_wechat_at_sender_name(n)) return true;
  if (is_enterprise_at_sender_name(n)) return true;
  const Text s = py::strip(it.extras.get_text("sender"));
  if (!n.empty() && !s.empty()) {
    if (n == s && looks_like_sender_label(n)) return true;
    // A purely Latin name of 2 to 16 letters also counts when it is part of the sender, ignoring
    // case: "Tom" under sender "tom chen" is hidden.
    if (latin_name.fullmatch(n) && py::contains(py::lower(s), py::lower(n))) return true;
  }
  return k::EXTERNAL_WECHAT_SENDER_RE.matches(n);
}

}  // namespace kx::chatlens
