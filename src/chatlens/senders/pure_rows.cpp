#include "chatlens/senders/pure_rows.hpp"

#include <cmath>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/boundaries.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kBodyGreyShare = 0.2;

PseudoItem sender_row(const PseudoItem& it, const Text& nickname) {
  PseudoItem row = it;
  row.kind = U"sender";
  row.extras = DynMap();
  row.extras.set("role", Dyn(Text(U"sender_label")));
  row.extras.set("sender", Dyn(nickname));
  return row;
}

// Grey body text with an "@" mention but no orange company suffix.
bool is_grey_body_with_mention(const PseudoItem& it, const Text& name, const cv::Mat& image, FPoint origin) {
  if (image.empty() || !py::contains(name, U"@") || k::WECHAT_AT_MARKER_RE.found_in(name)) return false;
  const int ox = static_cast<int>(std::trunc(origin.x)), oy = static_cast<int>(std::trunc(origin.y));
  const double grey =
      bubble_body_gray_ratio(image, it.rect.x1 - ox, it.rect.y1 - oy, it.rect.x2 - ox, it.rect.y2 - oy);
  return grey >= kBodyGreyShare && !item_has_enterprise_at_color(image, it, origin);
}

bool is_nickname_only(const PseudoItem& it, SenderText& name, const Text& sender) {
  if (!name.label() || k::FILE_EXT_RE.found_in(name.stripped())) return false;
  if (py::startswith(name.stripped(), U"@") && !name.wechat_name() && !name.enterprise_name()) return false;
  if (!sender.empty() && sender != name.stripped()) return false;
  return is_sender_only_item(it);
}

bool names_itself(const PseudoItem& it, SenderText& name, const Text& sender) {
  return it.side == U"left" && !sender.empty() && sender == name.stripped() && name.label();
}

}  // namespace

Items promote_pure_sender_rows(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    if (it.kind == U"sender" || it.side == U"right") {
      out.push_back(it);
      continue;
    }
    SenderText name(it.name);
    const Text sender = extras_sender(it);
    if (name.body_mention() || is_grey_body_with_mention(it, name.stripped(), image_bgr, origin)) {
      out.push_back(it);
      continue;
    }
    const bool promote = (it.side == U"left" && looks_like_left_nickname_row_item(it, image_bgr, origin)) ||
                         is_nickname_only(it, name, sender) || names_itself(it, name, sender);
    out.push_back(promote ? sender_row(it, name.stripped()) : it);
  }
  return out;
}

}  // namespace kx::chatlens
