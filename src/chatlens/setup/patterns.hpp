// The chat text patterns: time stamps, badges, notices, voice and video
// marks, transfers, file names and sizes, sender nicknames.
//
// Each pattern is built from its Python source text and flags and compiled
// once, when the library loads; every call shares it.  Code in another
// source file must not read these objects while it is itself being
// initialised at load time (their construction order across files is not
// fixed); `FILE_SIZE_UNIT` is a compile-time constant and always safe.
#pragma once

#include <vector>

#include "common/pysem/regex.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens::k {

// Time stamps and dates.
extern const py::Regex TIME_RE;
extern const py::Regex MSG_TIME_LINE_RE;
extern const py::Regex DATE_TIME_RE;

// Session list and badges.
extern const py::Regex BADGE_NUM_RE;
extern const py::Regex BADGE_COUNT_RE;
extern const py::Regex UNREAD_IN_TEXT_RE;
extern const py::Regex STICKY_RE;
extern const py::Regex NEW_MESSAGES_BADGE_RE;

// Media.
extern const py::Regex MEDIA_DURATION_RE;

// System notices, tried in this order.
extern const std::vector<py::Regex> SYSTEM_MSG_PATTERNS;

// Voice.
extern const py::Regex VOICE_RE;
extern const py::Regex VOICE_DURATION_RE;
extern const py::Regex VOICE_DURATION_FRAGMENT_RE;
extern const py::Regex VOICE_TRANSCRIBE_HINT;

// Quotes and transfers.
extern const py::Regex INVALID_QUOTE_TAIL_RE;
extern const py::Regex TRANSFER_RE;

// File names and sizes.  FILE_SIZE_UNIT is the uncompiled unit group that
// the size patterns (and a few readers' own patterns) are built from.
inline constexpr py::TextView FILE_SIZE_UNIT = U"(?:[KMG]B?|B)";
extern const py::Regex FILE_EXT_RE;
extern const py::Regex FILE_SIZE_RE;
extern const py::Regex FILE_SIZE_TAIL_RE;
extern const py::Regex MULTI_FILE_ENTRY_RE;
extern const py::Regex FILE_ICON_LETTER_RE;
extern const py::Regex FILE_SIZE_ONLY_RE;

// Senders and nicknames.
extern const py::Regex EXTERNAL_WECHAT_SENDER_RE;
extern const py::Regex WECHAT_AT_SENDER_RE;
extern const py::Regex WECHAT_AT_SENDER_LOOSE_RE;
extern const py::Regex WECHAT_AT_MARKER_RE;
extern const py::Regex SENDER_LABEL_RE;
extern const py::Regex SENDER_PREFIX_RE;

// Flat OCR tree.
extern const py::Regex FLAT_OCR_PAREN_NICK_RE;
extern const py::Regex FLAT_OCR_HYPHEN_NICK_RE;
extern const py::Regex FLAT_OCR_VOICE_ICON_RE;
extern const py::Regex FLAT_OCR_VOICE_BUBBLE_ICON_RE;
extern const py::Regex FLAT_OCR_VOICE_DURATION_RE;
extern const py::Regex FLAT_OCR_VOICE_DURATION_NUM_RE;

}  // namespace kx::chatlens::k
