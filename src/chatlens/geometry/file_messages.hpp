// File messages: a wide, short card with the file name, its size and a
// file-type icon.  The card test and the file-message item that the
// analyser shares, and the pass that turns picture items that are really
// file cards back into file messages.
#pragma once

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// How many of the lines read as a file name or a file size.
int file_signal_count(const Boxes& text_boxes);

// The block (joined OCR text, its lines, its size) is a file card: a file
// name in the text, or the card shape with a size or a named line.
bool looks_like_file_message(TextView joined, const Boxes& text_boxes, double bw, double bh);

// The file message item for a card's OCR text ("[文件] " for none); rect
// (0, 0, 0, 0) for the caller to set.
PseudoItem file_message_item(TextView joined, TextView aid, TextView side);

// Picture items ("[图片]", "图片…") whose OCR lines make a file card, as file
// messages with the picture's side, rect, selected flag and extras; every
// other item handed through.  `img_w` is accepted and not used.
ItemSlots reclassify_mislabeled_files_slots(const Items& items, const Boxes& boxes, IPoint origin);
Items reclassify_mislabeled_files(const Items& items, const Boxes& boxes, IPoint origin, int img_w);

}  // namespace kx::chatlens
