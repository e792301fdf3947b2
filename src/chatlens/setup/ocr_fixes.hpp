// Repair tables for texts that OCR misreads the same way again and again:
// the external-contact mark and fixed contact names in sender lines, words
// of message bodies, and one-character short replies.
//
// Built once when the library loads; see patterns.hpp for the rule about
// reading them from another file's load-time initialisation.
#pragma once

#include <utility>
#include <vector>

#include "chatlens/setup/text_collections.hpp"
#include "common/pysem/regex.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens::k {

// Ordered (pattern, replacement template) pairs; each pair works on the
// output of the pairs before it, so the order is part of the meaning.
using FixTable = std::vector<std::pair<py::Regex, py::Text>>;

// Sender nickname lines.
extern const FixTable WECHAT_AT_OCR_FIXES;
// Message body texts.
extern const FixTable MESSAGE_BODY_OCR_FIXES;
// One-character short replies: misread character -> the reply it stands for.
extern const TextMap SHORT_REPLY_OCR_FIX;

// Applies every pair of `table` in order, each replacing all non-overlapping
// matches of its pattern (left to right) in the previous pair's result.
py::Text apply_fixes(const FixTable& table, py::TextView text);

}  // namespace kx::chatlens::k
