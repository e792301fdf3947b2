// The classes of the message list's items and the text tests that the
// block classifier and the OCR-cluster items share.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

inline constexpr TextView kChatItemClass = U"Vodizu::ChatItemView";        // times, notices, sender rows
inline constexpr TextView kTextClass = U"Vodizu::ChatTextItemView";
inline constexpr TextView kVoiceClass = U"Vodizu::ChatVoiceItemView";
inline constexpr TextView kBubbleClass = U"Vodizu::ChatBubbleItemView";    // transfers, cards, unknown blocks
inline constexpr TextView kNoteClass = U"Vodizu::ChatNoteCardItemView";
inline constexpr TextView kMediaClass = U"Vodizu::ChatBubbleReferItemView";  // pictures, videos, other media
// The text class under the name the bubble and geometry passes use.
inline constexpr TextView kTextItemClass = kTextClass;

// The detector a picture told by its print carries (small print, lines on
// a flat sheet in none of the chat's fills or on a light sheet where no
// bubble's lines stand): its lines are the picture's, however flat the
// sheet they lie on.
inline constexpr TextView kPrintedPictureDetector = U"printed_picture";
bool is_printed_picture(const PseudoItem& it);

// The mark of a picture that took lines of its print from beside its block
// (a product's price under it, a poster's title over it): those lines are
// the picture's, as a picture of print's are.
inline constexpr const char* kPrintBesideKey = "print_beside";
// Are the lines on the picture its own print: a picture of print, or one
// that took lines of print from beside its block?
bool holds_own_print(const PseudoItem& it);

// A voice message: the voice pattern found anywhere, or a text that starts
// with 语音.
bool looks_like_voice_text(TextView text);

// A mini-program or chat-history card: starts with 小程序 or 聊天记录, or
// names 聊天记录 in its first 20 characters without 采集成功 anywhere.
bool looks_like_card_text(TextView text);

}  // namespace kx::chatlens
