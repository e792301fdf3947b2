#include "chatlens/filecards/card_signals.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kRightSideShare = 0.45;
// A bar at least this wide and this many times wider than high is a card.
constexpr int kWideBarMinWidth = 160;
constexpr double kWideBarMinRatio = 2.4;
// The icon patch: the card's right part from this share of its width.
constexpr int kIconMinCardWidth = 110;
constexpr double kIconStartShare = 0.62;
constexpr double kIconMinStd = 30.0;
constexpr double kIconMinArea = 500.0;
// A card is a flat fill round its lines: of the rows of its text part (left
// of the icon), at least this share show that fill alone (its paddings, the
// gaps between its lines).  A picture or video thumbnail has no such rows.
constexpr double kMinFlatRowShare = 0.2;
constexpr double kFlatRowShare = 0.9;

// A text on the card that says nothing about a file: a nickname line or a
// digit that OCR read off the icon.
bool is_card_noise_text(const Text& t) {
  return looks_like_sender_label(t) || k::EXTERNAL_WECHAT_SENDER_RE.matches(t) || k::BADGE_NUM_RE.matches(t);
}

struct CardText {
  std::vector<Text> texts;  // every non-empty stripped text on the card
  Text joined;              // the card's OCR lines joined as one cluster
  Text kept;                // the texts without nickname and icon noise
};

CardText read_card_text(IRect card, const Boxes& boxes) {
  const Boxes hits = boxes_in_rect(boxes, card);
  CardText ct;
  std::vector<Text> kept;
  for (const auto& b : hits) {
    Text t = py::strip(b.text);
    if (t.empty()) continue;
    if (!is_card_noise_text(t)) kept.push_back(t);
    ct.texts.push_back(std::move(t));
  }
  ct.joined = join_cluster_text(hits);
  ct.kept = py::strip(py::join(U" ", kept));
  return ct;
}

bool shows_file_extension(const CardText& ct) {
  return k::FILE_EXT_RE.found_in(ct.joined) || (!ct.kept.empty() && k::FILE_EXT_RE.found_in(ct.kept));
}

bool shows_file_size(const CardText& ct) {
  return std::any_of(ct.texts.begin(), ct.texts.end(), [](const Text& t) { return is_file_size_token(t); });
}

bool shows_file_name(const CardText& ct) { return !ct.kept.empty() && looks_like_filename(ct.kept); }

bool is_wide_bar(int w, int h) { return w >= kWideBarMinWidth && double(w) / std::max(h, 1) >= kWideBarMinRatio; }

bool has_textured_icon(IRect card, const cv::Mat& bgr) {
  const int w = card.x2 - card.x1;
  if (bgr.empty() || w < kIconMinCardWidth) return false;
  const int ix = card.x1 + static_cast<int>(w * kIconStartShare);
  const auto st = patch_stats(bgr, ix, card.y1, card.x2, card.y2);
  return st.at("std") > kIconMinStd && st.at("area") > kIconMinArea;
}

// Is the row `y` of the columns [x1, x2) one colour: nearly all its pixels
// (kFlatRowShare; the card's rounded edge may take the rest) within the
// look's colour tolerance of the one in its middle?
bool is_flat_row(const cv::Mat& bgr, int y, int x1, int x2, const PageLook& look) {
  const cv::Vec3b mid = bgr.at<cv::Vec3b>(y, (x1 + x2) / 2);
  const BgrF colour{float(mid[0]), float(mid[1]), float(mid[2])};
  int same = 0;
  for (int x = x1; x < x2; ++x) {
    const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
    same += look.same_colour(p[0], p[1], p[2], colour);
  }
  return same >= kFlatRowShare * (x2 - x1);
}

// Does the card's text part show rows of its flat fill?
bool has_flat_text_part(IRect card, const cv::Mat& bgr) {
  const PageLook look = look_for(bgr);
  const IRect r{std::max(card.x1, 0), std::max(card.y1, 0), std::min(card.x2, bgr.cols), std::min(card.y2, bgr.rows)};
  const int x2 = r.x1 + static_cast<int>((r.x2 - r.x1) * kIconStartShare);
  if (x2 - r.x1 < 2 || r.y2 <= r.y1) return true;
  int flat = 0;
  for (int y = r.y1; y < r.y2; ++y) flat += is_flat_row(bgr, y, r.x1, x2, look);
  return flat >= kMinFlatRowShare * (r.y2 - r.y1);
}

}  // namespace

void require_bgr_or_empty(const cv::Mat& bgr, const char* what) {
  if (!bgr.empty() && bgr.type() != CV_8UC3)
    throw std::invalid_argument(std::string(what) + ": the screenshot must be an H x W x 3 uint8 BGR array");
}

Text side_for_card(IRect card, int img_w) {
  const double cx = (card.x1 + card.x2) * 0.5;
  return cx >= img_w * kRightSideShare ? U"right" : U"left";
}

bool file_card_has_file_signals(IRect card, const Boxes& boxes, const cv::Mat& bgr, int) {
  require_bgr_or_empty(bgr, "_file_card_has_file_signals");
  // A quote bar with a reply line under its quote block: a quote reply's
  // bubble, whose panel (an author line over a thumbnail) looks like a card.
  if (rect_holds_quote_reply(bgr, card, boxes_in_rect(boxes, card))) return false;
  const CardText ct = read_card_text(card, boxes);
  if (shows_file_extension(ct) || shows_file_size(ct) || shows_file_name(ct)) return true;
  // A quote panel without file text, its reply line outside the rect.
  if (!bgr.empty() && detect_quote_vertical_bar(bgr, card)) return false;
  // Without file text, the card's shape or icon tell, where its text part
  // shows a card's flat fill (no picture or video thumbnail).
  if (!bgr.empty() && !has_flat_text_part(card, bgr)) return false;
  return is_wide_bar(card.x2 - card.x1, card.y2 - card.y1) || has_textured_icon(card, bgr);
}

Cards filter_valid_file_cards(const Cards& cards, const Boxes& boxes, const cv::Mat& bgr, int img_w) {
  require_bgr_or_empty(bgr, "_filter_valid_file_cards");
  Cards out;
  for (const auto& card : cards)
    if (file_card_has_file_signals(card, boxes, bgr, img_w)) out.push_back(card);
  return out;
}

}  // namespace kx::chatlens
