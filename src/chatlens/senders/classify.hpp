// What a sender name is: the classifiers and label tests that the whole
// analyser asks of a text (and, for two of them, of the pixels of the OCR
// line it was read from).
//
// Every test depends only on the stripped text.  `SenderText` answers all of
// them for one text and remembers each answer, so a caller that asks several
// questions of one text normalises it once; within an analysis each answer
// is worked out once per text, whichever pass asks.  The free functions are
// the one-question form.
#pragma once

#include <optional>
#include <utility>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/senders/name_forms.hpp"

namespace kx::chatlens {

class SenderText {
 public:
  explicit SenderText(TextView text);

  const Text& stripped() const { return t_; }
  // The external-contact normal form of the text.
  const Text& wechat_form();
  // The loose-line rewrite of the text.
  const Text& loose_form();

  // The whole text is an external-contact sender name.
  bool wechat_name();
  // An external-contact OCR line (misread markers, loose tokens accepted).
  bool wechat_ocr_line();
  // An enterprise sender name, judged from the text alone.
  bool enterprise_name();
  // Message text that ends in an "@" mention, judged from the text alone.
  bool body_mention();
  // The same two tests with the pixels of the line the text was read from;
  // without an image or a line they are the text-alone answers.
  bool body_mention(const cv::Mat& bgr, const Boxes& line);
  bool enterprise_name(const cv::Mat& bgr, const Boxes& line);
  // One loose nickname token (张三信, Bertu微信, ...).
  bool loose_token();
  // The text cannot be a nickname row.
  bool rejected();
  // The text has the form of a nickname row.
  bool label();

 private:
  ExternalForms& forms();
  // The answer to `question`, remembered here and by the analysis.
  template <class Decide>
  bool remembered(std::optional<bool>& answer, const char* question, Decide&& decide);

  Text t_;
  std::optional<ExternalForms> forms_;
  std::optional<bool> wechat_name_, ocr_line_, enterprise_, body_mention_, loose_token_, rejected_, label_;
};

// The company part of an enterprise nickname row's shape "nick @ company"
// (`t` normalised), none when the text has not that shape or holds a
// group notice's word or full-width punctuation.
std::optional<Text> enterprise_row_company(const Text& t);

bool is_wechat_at_sender_name(TextView text);
bool is_wechat_at_sender_ocr_line(TextView text);
// With an image and a non-empty line, the colour of the line's "@" suffix
// also decides; otherwise the text alone.
bool is_enterprise_at_sender_name(TextView text, const cv::Mat& bgr = cv::Mat(), const Boxes& line = Boxes());
bool is_body_at_mention(TextView text, const cv::Mat& bgr = cv::Mat(), const Boxes& line = Boxes());
bool is_loose_wechat_sender_token(TextView text);
bool looks_like_sender_label(TextView text);
bool reject_as_sender_label(TextView text);
// (body, sender): an external-contact sender glued in front of the message
// text taken off, sender "" when there is none.
std::pair<Text, Text> split_wechat_at_prefix(TextView name);

}  // namespace kx::chatlens
