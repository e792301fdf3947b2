// Control-name normalisation and the page-furniture filter of note texts.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "goodsmemo/env.hpp"

namespace kx::goodsmemo {

using KeySet = std::set<Text>;

// The name without any white space ("下 载\n" -> "下载").
Text normalize_text(TextView text);

// The fixed texts that are never note content, before normalisation.
const std::vector<Text>& unwanted_texts();

struct UnwantedVerdict {
  bool unwanted = false;
  std::optional<Text> learnt;  // an author name's key to remember from now on
};

// Is `text` page furniture (buttons, hints, clock times, counters, stray
// symbols, the author line and learnt author names)? The author line
// "来自「name」" hands back the name's key for the caller to remember.
UnwantedVerdict is_unwanted_text(TextView text, const KeySet& fixed_keys, const KeySet& learnt_keys);

}  // namespace kx::goodsmemo
