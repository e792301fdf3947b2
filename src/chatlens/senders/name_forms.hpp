// The text forms of a sender name and their OCR repairs.
//
// An external contact's name is the nickname followed by " @ 微信"; an
// enterprise member's name is the nickname, " @ " and the company.  OCR
// misreads the marker (港信, 徽信, 数信), drops the "@" or the 微, and
// misspells a few known nicknames; these functions write every such reading
// in the normal form.  Whether a text is a sender name at all is decided in
// classify.hpp.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Both external-contact forms of one text, sharing the collapsing and the
// OCR repairs they start with; each form is computed once, when first asked.
class ExternalForms {
 public:
  explicit ExternalForms(TextView text);
  // normalize_wechat_at_sender_text of the text.
  const Text& wechat_form();
  // normalize_loose_wechat_sender_line of the text.
  const Text& loose_form();

 private:
  Text collapsed_, fixed_;
  std::optional<Text> wechat_, loose_;
};

// The stripped text after the repair table (white space not collapsed).
Text fix_wechat_sender_ocr(TextView text);
// The external-contact normal form of any text.
Text normalize_wechat_at_sender_text(TextView text);
// A loose nickname line (张三微信, 张三信, 张三@微信, ...) rewritten in the
// external-contact normal form; any other text normalised as above; "" for
// a blank text.
Text normalize_loose_wechat_sender_line(TextView text);
// The enterprise spacing "nick @ company".
Text normalize_enterprise_at_sender_text(TextView text);
// A masked mobile number at the start of a nickname with the four stars the
// client shows, however many OCR read: 「138***8942 @ 微信」 -> 「138****8942 @ 微信」.
Text with_four_mask_stars(TextView text);
// The first bracketed remark of a nickname is a plausible one.
bool is_valid_sender_parens(TextView text);

}  // namespace kx::chatlens
