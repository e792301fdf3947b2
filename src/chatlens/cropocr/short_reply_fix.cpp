/*
 * Replaces misread one-character replies in message names through a lookup table. The work is done
 * on slots, which hold either an index into the given items or a renamed copy, so the slots must
 * be resolved against the same items.
 */
#include "chatlens/cropocr/short_reply_fix.hpp"

#include "chatlens/setup/ocr_fixes.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {

Text normalize_short_reply_ocr(TextView text) {
  Text t = py::strip(text);
  if (t.size() != 1) return t;
  const Text* fixed = k::SHORT_REPLY_OCR_FIX.find(t);
  // A table entry counts only if its result is also a valid reply.
  if (fixed && !fixed->empty() && k::VALID_SHORT_REPLY.contains(*fixed)) return *fixed;
  return t;
}

ItemSlots fix_short_reply_message_names_slots(const Items& items) {
  ItemSlots out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    // Other kinds get an empty name, which compares equal below and passes through by index.
    const Text name = it.kind == U"message" ? py::strip(it.name) : Text();
    const Text fixed = name.size() == 1 ? normalize_short_reply_ocr(name) : name;
    if (fixed == name) {
      out.emplace_back(i);
      continue;
    }
    PseudoItem renamed = it;
    renamed.name = fixed + U" ";
    out.emplace_back(std::move(renamed));
  }
  return out;
}

Items fix_short_reply_message_names(const Items& items) {
  return materialize_slots(fix_short_reply_message_names_slots(items), items);
}

}  // namespace kx::chatlens
