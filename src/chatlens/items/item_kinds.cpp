/*
 * Tells voice messages and cards by their text, and pictures with print of their own by marks in
 * their extras.
 */
#include "chatlens/items/item_kinds.hpp"

#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {
constexpr long kCardWordWithin = 20;
}  // namespace

bool looks_like_voice_text(TextView text) {
  return k::VOICE_RE.search(text).has_value() || py::startswith(text, U"语音");
}

bool looks_like_card_text(TextView text) {
  if (py::startswith(text, U"小程序") || py::startswith(text, U"聊天记录")) return true;
  // 采集成功 rules a text out only here, where 聊天记录 comes later than the start.
  return py::contains(py::slice_to(text, kCardWordWithin), U"聊天记录") && !py::contains(text, U"采集成功");
}

bool is_printed_picture(const PseudoItem& it) {
  return it.kind == U"image" && it.extras.get_text("detector") == kPrintedPictureDetector;
}

bool holds_own_print(const PseudoItem& it) {
  return is_printed_picture(it) || (it.kind == U"image" && it.extras.contains(kPrintBesideKey));
}

}  // namespace kx::chatlens
