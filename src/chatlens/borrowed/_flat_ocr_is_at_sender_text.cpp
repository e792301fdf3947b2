/*
 * Recognises sender lines in an "@" form, first by an "@微信" ending and then by the shared
 * classifiers.
 */
#include "chatlens/borrowed/_flat_ocr_is_at_sender_text.hpp"

#include "chatlens/senders/classify.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMaxAtSenderChars = 48;

const py::Regex& at_wechat_tail() { static const py::Regex re(U"@\\s*微信\\s*$"); return re; }

}  // namespace

bool flat_ocr_is_at_sender_text(py::TextView text) {
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  // The length limit belongs to this test alone; a longer line can still pass a classifier below.
  if (at_wechat_tail().found_in(t) && t.size() <= kMaxAtSenderChars) return true;
  return is_wechat_at_sender_name(t) || is_wechat_at_sender_ocr_line(t) || is_enterprise_at_sender_name(t);
}

}  // namespace kx::chatlens
