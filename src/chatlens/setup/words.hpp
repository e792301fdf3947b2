// Word lists of the analyser and the aid of message items.
//
// Ordered lists keep the order written; sets answer membership in constant
// time (exact comparison: case and width count).  Built once when the
// library loads; see patterns.hpp for the load-time rule.
#pragma once

#include <vector>

#include "chatlens/setup/text_collections.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens::k {

// Session-list marks of a muted chat.
extern const std::vector<py::Text> MUTE_HINTS;
// Placeholder words of media and card messages (图片, 视频, ...).
extern const std::vector<py::Text> MEDIA_HINTS;
// Texts that only the session list shows.
extern const std::vector<py::Text> SESSION_HINTS;
// Substrings of system notices.
extern const std::vector<py::Text> SYSTEM_HINTS;
// Words that rule a text out as a sender nickname label.
extern const std::vector<py::Text> SENDER_REJECT_HINTS;

// Single characters refused as sender nicknames.
extern const TextSet SENDER_SINGLE_CHAR_REJECT;
// One- and two-character texts that are a complete reply.
extern const TextSet VALID_SHORT_REPLY;
// VALID_SHORT_REPLY plus the common short reply phrases.
extern const TextSet COMMON_SHORT_REPLIES;
// Beginnings of file-name pieces (default document names, bare extensions).
extern const TextSet FILE_NAME_FRAGMENTS;

// The aid of message items of the message list.
inline constexpr py::TextView BUBBLE_AID = U"chat_message_list.qt_scrollarea_viewport.chat_bubble_item_view";

}  // namespace kx::chatlens::k
