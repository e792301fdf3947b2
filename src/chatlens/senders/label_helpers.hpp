// Sender label helpers: the bare nickname of a sender, the sender a sender
// row stands for, nickname pieces that OCR split off, and whether a sender
// may be attached to an item.
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/senders/classify.hpp"

namespace kx::chatlens {

// The nickname without the external-contact marker, the form in which two
// senders are compared.
Text sender_plain_core(TextView text);
// The sender text a sender-row item stands for: its "sender" extra, else
// its own name, in the external-contact normal form.
Text sender_label_text(const PseudoItem& it);
// `name` is a short piece of the sender's nickname that OCR split off.
bool is_sender_name_ocr_fragment(TextView name, TextView sender);
// `sender` may be attached to `item` as its sender.
bool is_plausible_sender_for_item(TextView sender, const PseudoItem& item);
// The same for a sender whose other tests the caller asks too.
bool is_plausible_sender_for_item(SenderText& sender, const PseudoItem& item);

}  // namespace kx::chatlens
