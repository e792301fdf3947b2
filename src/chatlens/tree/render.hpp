// The pseudo control tree text: a plain-text dump shaped like a UI
// Automation tree dump, one ListControl line for the list and one
// ListItemControl line per visible item.  The one writer of this format; the
// session and message lists and the flat tree all render through it.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The default indent of the list line (items get it plus two blanks).
inline constexpr TextView kTreeIndent = U"                              ";

// The tree text: header, list line, one line per visible item, joined by
// single line feeds.  Mode "message" leaves out stand-alone sender rows; any
// mode other than "session" is written in the message format.  Name and
// Sender values are written so that no chat text can end its attribute or
// its line: line separators become blanks and a double quote its
// full-width form.
Text format_pseudo_tree(const Items& items, TextView mode, IRect list_rect, TextView indent = kTreeIndent);

// True for a stand-alone sender nickname row, which the message list's
// text does not show because the sender stands on the messages below it.
bool should_hide_sender_row(const PseudoItem& it);

// The number of items the tree text of `mode` shows.
int visible_item_count(const Items& items, TextView mode);

// A chat text made safe for an attribute value: every line separator (as
// str.splitlines sees them) becomes one blank, `"` becomes U+FF02 and a
// surrogate code point becomes U+FFFD, so that no value can add attributes
// or lines and the text always encodes.
Text attribute_safe_text(TextView text);

}  // namespace kx::chatlens
