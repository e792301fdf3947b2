/*
 * Peels glued-on text off the front of a message and tidies the senders held in item extras. The
 * garbage stripper throws away what it removes, while the nickname split hands the name back so
 * that a caller can keep it as the sender. The item pass erases the sender key instead of storing
 * an empty text.
 */
#include "chatlens/names/name_prefix.hpp"

#include "chatlens/text/text_forms.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kGarbageRounds = 4;
constexpr std::size_t kMaxStrayMediaSenderLength = 2;

Text strip_one_round_of_garbage(const Text& t) {
  static const py::Regex leading_time(UR"re(^\d{1,2}:\d{2}\s+)re");
  static const py::Regex leading_display_name(
      UR"re(^(?:Bertu|Bertl|PoQ|Poq|Quorel|Qorel|Qarel)\s*(?:@?\s*微信)?\s+)re", py::RE_IGNORECASE);
  static const py::Regex leading_bracket(UR"re(^[\)）(]\s*)re");
  // The time goes first and the bracket last; glue in another order needs a further round: "(9:30
  // 好" loses its bracket in the first and its time in the second.
  return leading_bracket.sub(U"", leading_display_name.sub(U"", leading_time.sub(U"", t)));
}

}  // namespace

Text strip_leading_message_ocr_garbage(TextView name) {
  Text t = py::strip(name);
  for (int round = 0; round < kGarbageRounds; ++round) {
    Text next = strip_one_round_of_garbage(t);
    if (next == t) break;
    t = std::move(next);
  }
  return py::strip(t);
}

std::pair<Text, Text> split_merged_latin_wechat_sender_prefix(TextView name) {
  static const py::Regex merged(UR"re(^([A-Za-z][\w🙏\u4e00-\u9fff]{0,12}微信)\s+(.+)$)re");
  static const py::Regex trailing_mark(UR"re(微信\s*$)re");
  const Text raw = py::strip(name);
  const auto m = merged.fullmatch(raw);
  if (!m) return {raw, Text()};
  // "Anna微信 你好" gives "Anna @ 微信" to the normaliser and "你好" as the body.
  const Text sender = normalize_wechat_at_sender_text(trailing_mark.sub(U" @ 微信", py::strip(m->group_or(1, U""))));
  const Text body = py::strip(m->group_or(2, U""));
  if (sender.empty() || body.empty()) return {raw, Text()};
  return {body, sender};
}

Items sanitize_media_item_senders(const Items& items) {
  Items out;
  out.reserve(items.size());
  for (std::size_t idx = 0; idx < items.size(); ++idx) {
    PseudoItem it = items[idx];
    Text sender = extras_sender(it);
    if (!sender.empty()) {
      sender = normalize_wechat_at_sender_text(sender);
      // Looks back through the input items, not the output: a lone "谢" is dropped when the nearest
      // message above ends in it.
      if (is_message_tail_char_as_sender(sender, static_cast<int>(idx), items)) sender.clear();
    }
    const bool media = kind_is_any(it, {U"image", U"video", U"media"});
    // Length is measured after normalising; a sender this short is erased from media only and
    // stays on other kinds.
    if (media && !sender.empty() && sender.size() <= kMaxStrayMediaSenderLength) {
      it.extras.erase("sender");
    } else if (!sender.empty()) {
      it.extras.set("sender", Dyn(sender));
    } else {
      it.extras.erase("sender");
    }
    out.push_back(std::move(it));
  }
  return out;
}

}  // namespace kx::chatlens
