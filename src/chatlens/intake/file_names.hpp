// File-message names: OCR reads a file card as separate fragments (a partial
// name, the size, the icon letter); these rebuild the item name as the best
// whole file name followed by the size.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The file type a card's icon shows ("PDF", "zip", "DOCX"): one of the known
// extensions without its dot, as OCR reads the label apart from the name.
bool is_file_type_label(TextView part);
// The lower-cased name before its last ".".
Text filename_stem(TextView name);
// The best whole file name among the parts, or "".
Text best_filename_from_parts(const std::vector<Text>& parts);
// The name rebuilt as "<file name> <size> " when every part of it is a
// file-card fragment; any other name comes back stripped with one blank.
// An empty or blank name is returned as given.
Text normalize_file_message_name(TextView name);
// The pass over message items.
Items normalize_file_message_names(const Items& items);

}  // namespace kx::chatlens
