// Small text forms shared by the intake, layout and sender rules: CJK
// ideographs, white-space collapsing and the stripped name of an item.
#pragma once

#include <initializer_list>
#include <vector>

#include "chatlens/core/records.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

// A code point of the CJK unified ideographs block (U+4E00..U+9FFF).
inline bool is_cjk(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool has_cjk(TextView s);
long count_cjk(TextView s);

// Every run of white space replaced by one blank, ends stripped.
Text collapse_ws(TextView s);
// Every white-space character removed.
Text remove_ws(TextView s);

// The item's name, stripped.
inline Text stripped_name(const PseudoItem& it) { return py::strip(it.name); }
// The stripped "sender" text of the item's extras ("" when absent or not text).
Text extras_sender(const PseudoItem& it);

// `name` followed by one blank unless it is empty or already ends in one.
Text with_trailing_blank(TextView name);

// True when any of `words` occurs in `s`.
bool contains_any(TextView s, const std::vector<Text>& words);

// Item kinds as the rules name them.
bool kind_is_any(const PseudoItem& it, std::initializer_list<TextView> kinds);

}  // namespace kx::chatlens
