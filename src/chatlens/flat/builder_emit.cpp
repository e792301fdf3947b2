#include "chatlens/flat/builder_emit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chatlens/bubbles/fill_short_bubbles.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/flat/bubble_fill.hpp"
#include "chatlens/flat/content_merge.hpp"
#include "chatlens/flat/flat_items.hpp"
#include "chatlens/flat/leading_pictures.hpp"
#include "chatlens/flat/left_partition.hpp"
#include "chatlens/flat/slot_block.hpp"
#include "chatlens/flat/slots_classify.hpp"
#include "chatlens/flat/slots_names.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/names/transfer_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr TextView kTextClass = U"Vodizu::ChatTextItemView";
constexpr TextView kVoiceClass = U"Vodizu::ChatVoiceItemView";
constexpr TextView kReferClass = U"Vodizu::ChatBubbleReferItemView";
constexpr TextView kRowClass = U"Vodizu::ChatItemView";
constexpr TextView kEmojiName = U"[动画表情]";

constexpr int kSlotDefaultH = 120;        // px below the nickname when nothing bounds the slot
constexpr int kSlotMaxH = 80;             // px, with a known image size
constexpr int kShortSlotH = 72;           // px: an unexplained shorter slot is an emoji
constexpr int kVoiceIconMinW = 80;        // px: width of a voice bubble seen only by its icon
constexpr int kEmojiSquare = 40;
constexpr int kEmojiMinEdge = 24, kEmojiMaxEdge = 40;
constexpr int kPictureMinH = 48;
constexpr int kPictureMinW = 80, kPictureMaxW = 220;
constexpr int kVideoMinW = 80, kVideoMinMaxW = 120;
constexpr double kVideoMaxWidthShare = 0.45;
constexpr double kOwnSideShare = 0.62;
constexpr double kOwnBubbleMinCx = 0.84;  // share of the width: a bubble line's centre on the own side


// A slot reading that named a bubble: a reply or a voice.
bool names_a_bubble(const EmptySlot& rec) { return std::get<0>(rec) == U"message" || std::get<0>(rec) == U"voice"; }

Text padded(const Text& t) { return !t.empty() && t.back() == U' ' ? t : t + U" "; }

const py::Regex& first_digits() { static const py::Regex re(U"(\\d{1,3})"); return re; }

void set_voice_duration(DynMap& extras, const Text& vname) {
  if (auto m = first_digits().search(vname)) extras.set("duration", m->group_or(1, U""));
}

Text joined_caption(const ImageTexts& texts) {
  std::vector<Text> parts;
  for (const auto& [box, text] : texts) {
    Text t = py::strip(text);
    if (!t.empty()) parts.push_back(std::move(t));
  }
  return py::strip(py::join(U" ", parts));
}

ContentRows rows_with_role(const ContentRows& rows, TextView role, bool keep) {
  ContentRows out;
  for (const ContentRow& r : rows)
    if ((std::get<2>(r) == role) == keep) out.push_back(r);
  return out;
}

class SegmentEmitter {
 public:
  SegmentEmitter(const FlatSegments& segs, std::size_t i, const EmitContext& ctx, Items& items)
      : segs_(segs), i_(i), seg_(segs[i]), ctx_(ctx), items_(items) {}

  void run() {
    const std::size_t first_item = items_.size();
    sender_ = py::strip(seg_.sender);
    sb_ = seg_.sender_box;
    const bool has_sender = !sender_.empty() && sb_.has_value();
    if (has_sender) sender_row();
    contents_ = seg_.contents;
    image_texts_ = seg_.image_texts;
    if (has_sender && !contents_.empty() && rows_with_role(contents_, U"voice", true).empty() && !seg_.voice_icon)
      split_left_contents();
    take_block_pictures(has_sender);
    for (const ImageText& p : image_texts_) picture_print_.push_back(p.first);
    contents_ = flat_ocr_merge_content_rows(contents_);
    dur_rows_ = rows_with_role(contents_, U"video_duration", true);
    contents_ = rows_with_role(contents_, U"video_duration", false);
    voice_rows_ = rows_with_role(contents_, U"voice", true);
    voice_message();
    if (has_sender && contents_.empty() && !emitted_voice_ && block_pictures_.empty()) empty_slot();
    if (has_sender && !dur_rows_.empty() && !emitted_video_) duration_video(int_sender_bottom());
    for (const ContentRow& row : contents_) content_row(row);
    emit_block_pictures(first_item + (has_sender ? 1 : 0));
    if (has_sender && !image_texts_.empty()) leftover_picture();
    if (has_sender && !seg_.contents.empty()) {
      badged_videos(first_item);
      unread_pictures(first_item);
      unread_bubbles(first_item);
    }
  }

  // Short bubbles of this sender that the page's reading missed ("？",
  // "1") between lines it did read: blocks off the background in the
  // received column, taller than a glyph and no larger than a sticker, on
  // a bubble's flat fill, that hold no line and no item made already; read
  // whole, they name themselves.
  void unread_bubbles(std::size_t first_item) {
    if (ctx_.bgr.empty() || !ctx_.boxes || !ctx_.crop_engine) return;
    const int bound = next_slot_bottom().value_or(ctx_.bgr.rows);
    const double min_h = page_look().glyph_unit();
    for (const IRect& block : flat_ocr_column_blocks(ctx_.bgr, sb_->x1, sb_->y2, bound, ctx_.img_w, true)) {
      if (block.y2 - block.y1 < min_h || flat_ocr_block_exceeds_sticker(block) || block_holds_a_line(block)) continue;
      if (!flat_ocr_block_on_bubble_fill(ctx_.bgr, block) || flat_ocr_slot_looks_like_emoji(ctx_.bgr, block)) continue;
      const IRect screen = screen_of(block);
      const bool taken = std::any_of(items_.begin() + static_cast<long>(first_item), items_.end(),
                                     [&](const PseudoItem& it) { return rects_meet(it.rect, screen); });
      if (taken) continue;
      const EmptySlot read = read_block(block);
      if (std::get<0>(read) != U"message" || std::get<1>(read).empty()) continue;
      const auto at = std::find_if(items_.begin() + static_cast<long>(first_item), items_.end(),
                                   [&](const PseudoItem& it) { return it.rect.y1 > screen.y1; });
      items_.insert(at, slot_message(std::get<1>(read), std::get<2>(read)));
    }
  }

  // A message read in a slot or a block: its name and local rect.
  PseudoItem slot_message(const Text& name, IRect r) const {
    DynMap x = inferred_extras(U"message");
    x.set("segment", true);
    x.set("detector", Text(U"flat_empty_slot_ocr"));
    return flat_item(padded(name), kTextClass, U"message", U"left",
                     {ctx_.ox + r.x1, ctx_.oy + r.y1, ctx_.ox + r.x2, ctx_.oy + r.y2}, std::move(x));
  }

  // Videos of this sender after its other messages: a picture-sized block
  // off the background in the received column whose one line is a
  // duration badge.  The item the badge's line made (a message, or a
  // picture it was taken for the print of) becomes the video.
  void badged_videos(std::size_t first_item) {
    if (ctx_.bgr.empty() || !ctx_.boxes) return;
    const int bound = next_slot_bottom().value_or(ctx_.bgr.rows);
    for (const IRect& block : flat_ocr_column_blocks(ctx_.bgr, sb_->x1, sb_->y2, bound, ctx_.img_w, true)) {
      if (!flat_ocr_block_is_picture_sized(block)) continue;
      const std::optional<OcrBox> badge = only_line_a_badge(block);
      if (!badge) continue;
      const IRect badge_rect = screen_rect(*badge);
      const auto made = std::find_if(items_.begin() + static_cast<long>(first_item), items_.end(), [&](const PseudoItem& it) {
        return (it.kind == U"message" || it.kind == U"image") && rects_meet(it.rect, badge_rect);
      });
      if (made == items_.end()) continue;
      const IRect screen = screen_of(block);
      *made = video_item({std::min(screen.x1, badge_rect.x1), screen.y1, std::max(screen.x2, badge_rect.x2),
                          std::max(screen.y2, badge_rect.y2)},
                         py::strip(badge->text));
    }
  }

  // The picture-sized block of this sender's column, below `slot_y1`, that
  // the badge lies on.
  std::optional<IRect> block_under_badge(int slot_y1, const OcrBox& badge) const {
    if (ctx_.bgr.empty()) return std::nullopt;
    const int bound = std::max(next_slot_bottom().value_or(ctx_.bgr.rows), trunc_px(badge.y2));
    const double cx = (badge.x1 + badge.x2) * 0.5, cy = (badge.y1 + badge.y2) * 0.5;
    for (const IRect& block : flat_ocr_column_blocks(ctx_.bgr, sb_->x1, slot_y1, bound, ctx_.img_w, true))
      if (flat_ocr_block_is_picture_sized(block) && cx >= block.x1 && cx < block.x2 && cy >= block.y1 && cy < block.y2)
        return block;
    return std::nullopt;
  }

  // The block's one line when it is a duration badge ("2:50").
  std::optional<OcrBox> only_line_a_badge(IRect block) const {
    std::optional<OcrBox> only;
    for (const OcrBox& b : *ctx_.boxes) {
      const double cx = (b.x1 + b.x2) * 0.5, cy = (b.y1 + b.y2) * 0.5;
      if (cx < block.x1 || cx >= block.x2 || cy < block.y1 || cy >= block.y2) continue;
      if (only) return std::nullopt;
      only = b;
    }
    if (!only || !k::MEDIA_DURATION_RE.fullmatch(py::strip(only->text))) return std::nullopt;
    return only;
  }

  PseudoItem video_item(IRect rect, const Text& duration) const {
    DynMap x = inferred_extras(U"video");
    x.set("duration", duration);
    x.set("segment", true);
    x.set("inferred", true);
    return flat_item(flat_ocr_format_video_name(duration), kReferClass, U"video", U"left", rect, std::move(x));
  }

  // Pictures of this sender that no line was read on: blocks off the
  // background in the received column, between the nickname and the next
  // segment, larger than a sticker both ways, that hold no OCR line and no
  // item made already.
  void unread_pictures(std::size_t first_item) {
    if (ctx_.bgr.empty() || !ctx_.boxes) return;
    const int bound = next_slot_bottom().value_or(ctx_.bgr.rows);
    for (const IRect& block : flat_ocr_column_blocks(ctx_.bgr, sb_->x1, sb_->y2, bound, ctx_.img_w, true)) {
      if (!flat_ocr_block_is_picture_sized(block) || block_holds_a_line(block)) continue;
      const IRect screen = screen_of(block);
      const bool taken = std::any_of(items_.begin() + static_cast<long>(first_item), items_.end(),
                                     [&](const PseudoItem& it) { return rects_meet(it.rect, screen); });
      if (taken) continue;
      // In reading order among the items of this segment.
      const auto at = std::find_if(items_.begin() + static_cast<long>(first_item), items_.end(),
                                   [&](const PseudoItem& it) { return it.rect.y1 > screen.y1; });
      items_.insert(at, picture_item(screen, Text()));
    }
  }

  // A line other than the print the segment took for a picture's: such
  // print (a stray glyph read on the picture) argues for the picture.
  bool block_holds_a_line(IRect block) const {
    return std::any_of(ctx_.boxes->begin(), ctx_.boxes->end(), [&](const OcrBox& b) {
      const double cx = (b.x1 + b.x2) * 0.5, cy = (b.y1 + b.y2) * 0.5;
      return cx >= block.x1 && cx < block.x2 && cy >= block.y1 && cy < block.y2 && !is_picture_print(b);
    });
  }

  bool is_picture_print(const OcrBox& b) const {
    return std::any_of(picture_print_.begin(), picture_print_.end(), [&](const OcrBox& p) { return p.same_place(b); });
  }

  static bool rects_meet(IRect a, IRect b) {
    return std::min(a.x2, b.x2) > std::max(a.x1, b.x1) && std::min(a.y2, b.y2) > std::max(a.y1, b.y1);
  }

 private:
  IRect screen_rect(const OcrBox& b) const {
    return {ctx_.ox + trunc_px(b.x1), ctx_.oy + trunc_px(b.y1), ctx_.ox + trunc_px(b.x2), ctx_.oy + trunc_px(b.y2)};
  }
  int int_sender_bottom() const { return trunc_px(sb_->y2); }
  int img_x1() const { return ctx_.ox + trunc_px(sb_->x1) + 8; }

  DynMap inferred_extras(TextView msg_type) const {
    DynMap x;
    x.set("sender", sender_);
    x.set("msg_type", Text(msg_type));
    return x;
  }

  void sender_row() {
    DynMap x;
    x.set("sender", sender_);
    x.set("role", Text(U"sender_label"));
    x.set("ocr_score", sb_->score);
    x.set("segment", true);
    items_.push_back(flat_item(padded(sender_), kTextClass, U"sender", U"left", screen_rect(*sb_), std::move(x)));
  }

  std::optional<double> next_bound_y() const {
    for (std::size_t j = i_ + 1; j < segs_.size(); ++j) {
      if (segs_[j].sender_box) return segs_[j].sender_box->y1;
      if (!segs_[j].contents.empty()) return std::get<0>(segs_[j].contents.front()).y1;
    }
    return std::nullopt;
  }

  std::optional<int> next_slot_bottom() const {
    for (std::size_t j = i_ + 1; j < segs_.size(); ++j) {
      if (segs_[j].sender_box) return trunc_px(segs_[j].sender_box->y1);
      if (!segs_[j].contents.empty()) return trunc_px(std::get<0>(segs_[j].contents.front()).y1);
    }
    return std::nullopt;
  }

  bool next_is_meta() const {
    if (i_ + 1 >= segs_.size()) return false;
    const FlatSegment& n = segs_[i_ + 1];
    if (!n.sender.empty() || n.sender_box || n.contents.empty()) return false;
    return std::all_of(n.contents.begin(), n.contents.end(), [](const ContentRow& r) {
      return std::get<2>(r) == U"time" || std::get<2>(r) == U"system";
    });
  }

  void split_left_contents() {
    auto [rows, more_img] = flat_ocr_partition_left_contents(sb_, contents_, next_bound_y());
    contents_ = std::move(rows);
    image_texts_.insert(image_texts_.end(), more_img.begin(), more_img.end());
    std::tie(contents_, image_texts_) =
        flat_ocr_absorb_text_inside_image(contents_, image_texts_, sb_, static_cast<double>(ctx_.img_w));
    keep_bubble_lines_as_text();
  }

  // Lines the geometry took for a picture's print that sit on one plain
  // fill are a text bubble's lines: they stay messages, the own side's
  // when they stand at the view's right edge.
  void keep_bubble_lines_as_text() {
    if (ctx_.bgr.empty() || image_texts_.empty()) return;
    ImageTexts print;
    bool moved = false;
    for (const ImageText& p : image_texts_) {
      if (flat_ocr_row_on_plain_fill(ctx_.bgr, p.first)) {
        const bool own = (p.first.x1 + p.first.x2) * 0.5 >= ctx_.img_w * kOwnBubbleMinCx;
        contents_.push_back(ContentRow{p.first, p.second, Text(own ? kRoleMessageRight : kRoleMessage)});
        moved = true;
      } else {
        print.push_back(p);
      }
    }
    if (!moved) return;
    image_texts_ = std::move(print);
    sort_rows_by_position(contents_);
  }

  void drop_first_voice_row() {
    const auto first = std::find_if(contents_.begin(), contents_.end(),
                                    [](const ContentRow& r) { return std::get<2>(r) == U"voice"; });
    if (first != contents_.end()) contents_.erase(first);
  }

  void voice_message() {
    if (sender_.empty() || (voice_rows_.empty() && !seg_.voice_icon)) return;
    std::optional<OcrBox> vb;
    Text vname = U"语音";
    if (!voice_rows_.empty()) {
      vb = std::get<0>(voice_rows_.front());
      const Text& t = std::get<1>(voice_rows_.front());
      vname = flat_ocr_format_voice_name(t.empty() ? Text(U"语音") : t);
      // Only the first voice is this one; a later voice bubble of the same
      // sender (no nickname line between) is a message of its own.
      drop_first_voice_row();
    } else {
      vb = seg_.voice_icon_box;
    }
    if (!vb) return;
    IRect rect = screen_rect(*vb);
    if (voice_rows_.empty()) rect.x2 = std::max(rect.x2, rect.x1 + kVoiceIconMinW);
    DynMap x;
    x.set("ocr_score", vb->score);
    x.set("segment", true);
    x.set("msg_type", Text(U"voice"));
    x.set("sender", sender_);
    set_voice_duration(x, vname);
    items_.push_back(flat_item(padded(vname), kVoiceClass, U"voice", U"left", rect, std::move(x)));
    image_texts_.clear();
    emitted_voice_ = true;
  }

  // The video of the first duration row, under the nickname from slot_y1:
  // the picture-sized block its badge lies on, where the pixels show one,
  // else the slot down to the badge.
  void duration_video(int slot_y1, std::optional<int> img_y2_floor = std::nullopt) {
    const OcrBox& db = std::get<0>(dur_rows_.front());
    const Text dur = py::strip(std::get<1>(dur_rows_.front()));
    if (const std::optional<IRect> block = block_under_badge(slot_y1, db)) {
      const IRect screen = screen_of(*block), badge = screen_rect(db);
      items_.push_back(video_item({std::min(screen.x1, badge.x1), screen.y1, std::max(screen.x2, badge.x2),
                                   std::max(screen.y2, badge.y2)},
                                  dur));
      emitted_video_ = true;
      return;
    }
    const int x1 = img_x1(), y1 = ctx_.oy + slot_y1 + 4;
    int y2 = std::max(img_y2_floor.value_or(ctx_.oy + slot_y1 + 8), ctx_.oy + trunc_px(db.y2));
    const int max_video_w = std::max(trunc_px(ctx_.img_w * kVideoMaxWidthShare), kVideoMinMaxW);
    int x2 = std::max(ctx_.ox + trunc_px(db.x2) + 8, x1 + kVideoMinW);
    x2 = std::min(x2, x1 + max_video_w);
    items_.push_back(video_item({x1, y1, x2, y2}, dur));
    emitted_video_ = true;
  }

  void add_counter(const char* key, long long by) {
    DynMap& stats = *ctx_.refine_stats;
    const Dyn* cur = stats.find(key);
    const long long base = cur && cur->is_number() ? static_cast<long long>(cur->as_number()) : 0;
    stats.set(key, base + by);
  }

  void empty_slot() {
    const int slot_y1 = int_sender_bottom();
    int slot_y2 = next_slot_bottom().value_or(slot_y1 + kSlotDefaultH);
    if (ctx_.image_size && ctx_.image_size->y > 0) slot_y2 = std::min(slot_y2, slot_y1 + kSlotMaxH);
    if (!dur_rows_.empty()) slot_y2 = std::max(slot_y2, trunc_px(std::get<0>(dur_rows_.front()).y2));
    for (const auto& [box, text] : image_texts_) slot_y2 = std::max(slot_y2, trunc_px(box.y2));
    const int slot_h = std::max(slot_y2 - slot_y1, 0);
    const bool meta_next = next_is_meta();
    const int x1 = img_x1(), y1 = ctx_.oy + slot_y1 + 4;
    int y2 = ctx_.oy + std::max(slot_y1 + 8, slot_y2 - 4);
    const Text caption = joined_caption(image_texts_);

    EmptySlot rec{Text(), Text(), IRect{0, 0, 0, 0}};
    const bool may_recover = !ctx_.bgr.empty() && dur_rows_.empty() && caption.empty() && image_texts_.empty() && !meta_next;
    if (may_recover) {
      const EmptySlot shared = short_bubble_under_nickname(slot_y1);
      if (std::get<0>(shared) == U"voice") return slot_voice(shared);
      if (std::get<0>(shared) == U"message") return items_.push_back(slot_message(std::get<1>(shared), std::get<2>(shared)));
    }
    std::optional<IRect> block;
    if (dur_rows_.empty() && image_texts_.empty() && !ctx_.bgr.empty()) block = slot_block(slot_y1);
    // A bubble no larger than a sticker, and no sticker, is read whole
    // first: the bubble alone gives a one-glyph reply ("1", "？") that a
    // fixed strip running past its edge loses.
    const bool bubble = block && !flat_ocr_block_exceeds_sticker(*block) && !flat_ocr_slot_looks_like_emoji(ctx_.bgr, *block);
    bool block_read = false;
    if (may_recover && bubble) {
      rec = read_block(*block);
      block_read = true;
    }
    if (!names_a_bubble(rec) && may_recover) {
      const double before = ctx_.empty_slot_budget->empty() ? 0.0 : (*ctx_.empty_slot_budget)[0];
      rec = flat_ocr_try_recover_empty_slot(ctx_.bgr, sb_, slot_y1, slot_y2, static_cast<double>(ctx_.img_w),
                                            *ctx_.boxes, ctx_.crop_engine, ctx_.empty_slot_budget);
      const double after = ctx_.empty_slot_budget->empty() ? 0.0 : (*ctx_.empty_slot_budget)[0];
      if (before - after > 0) add_counter("extra_ocr_calls", static_cast<long long>(before - after));
      if (!std::get<0>(rec).empty()) add_counter("empty_slot_recover", 1);
    }
    if (!names_a_bubble(rec) && block) {
      // A block wider than a sticker on a bubble's flat fill is a bubble
      // whose line went unread (a voice, a reply): read whole, it names
      // itself; otherwise it is a picture.
      if (flat_ocr_block_exceeds_sticker(*block) && flat_ocr_block_on_bubble_fill(ctx_.bgr, *block)) {
        const EmptySlot read = read_block(*block);
        if (names_a_bubble(read)) rec = read;
      }
      if (!names_a_bubble(rec) && flat_ocr_block_exceeds_sticker(*block)) {
        items_.push_back(picture_item(screen_of(*block), caption));
        return;
      }
      if (bubble && !block_read) rec = read_block(*block);
    }
    if (std::get<0>(rec) == U"voice") return slot_voice(rec);
    const auto& [kind, name, r] = rec;
    if (kind == U"message" && !name.empty()) {
      items_.push_back(slot_message(name, r));
    } else if (kind == U"emoji") {
      IRect e = r;
      if (e.x2 <= e.x1 || e.y2 <= e.y1) {
        e.x1 = trunc_px(sb_->x1) + 8;
        e.y1 = slot_y1 + 4;
        e = {e.x1, e.y1, e.x1 + kEmojiSquare, e.y1 + kEmojiSquare};
      }
      DynMap x = inferred_extras(U"emoji");
      x.set("segment", true);
      x.set("inferred", true);
      x.set("detector", Text(U"flat_empty_slot_emoji"));
      items_.push_back(flat_item(Text(kEmojiName), kTextClass, U"emoji", U"left",
                                 {ctx_.ox + e.x1, ctx_.oy + e.y1, ctx_.ox + e.x2, ctx_.oy + e.y2}, std::move(x)));
    } else if (!dur_rows_.empty()) {
      duration_video(slot_y1, y2);
    } else if (slot_h < kShortSlotH && !meta_next && caption.empty()) {
      const int g = slot_h == 0 ? kEmojiMinEdge : slot_h;
      const int edge = std::max(std::min(g, kEmojiMaxEdge), kEmojiMinEdge);
      DynMap x = inferred_extras(U"emoji");
      x.set("segment", true);
      x.set("inferred", true);
      items_.push_back(flat_item(Text(kEmojiName), kTextClass, U"emoji", U"left", {x1, y1, x1 + edge, y2}, std::move(x)));
    } else if (!meta_next) {
      if (y2 < y1 + kPictureMinH) y2 = y1 + kPictureMinH;
      int x2 = x1 + std::min(std::max(ctx_.img_w / 3, kPictureMinW), kPictureMaxW);
      for (const auto& [box, text] : image_texts_) x2 = std::max(x2, ctx_.ox + trunc_px(box.x2));
      items_.push_back(picture_item({x1, y1, x2, y2}, caption));
    }
    image_texts_.clear();
  }

  // The pictures of the visual blocks of this segment, as the message-list
  // analysis makes them, in the received column: under a nickname those in
  // its slot (from the nickname down to the next segment), in a segment
  // without one those that hold a line of it (a picture of print the view's
  // top left without its nickname).  Each takes the lines it holds out of
  // the contents, and its print out of the picture texts.
  void take_block_pictures(bool has_sender) {
    if (!ctx_.media_blocks || !ctx_.boxes) return;
    const double reach = page_look().glyph_unit();
    const int bound = next_slot_bottom().value_or(ctx_.bgr.rows);
    for (const MediaBlock& m : *ctx_.media_blocks) {
      const IRect& r = m.rect;
      if (m.item.kind != U"image" || r.x1 + r.x2 > ctx_.img_w) continue;  // not in the received column
      if (has_sender && (r.y1 < sb_->y2 - reach || r.y1 >= bound || r.x1 < sb_->x1 - reach)) continue;
      Boxes lines;
      for (int i : m.used) lines.push_back((*ctx_.boxes)[static_cast<std::size_t>(i)]);
      const auto taken = [&](const OcrBox& b) {
        return std::any_of(lines.begin(), lines.end(), [&](const OcrBox& l) { return l.same_place(b); });
      };
      if (!has_sender && std::none_of(contents_.begin(), contents_.end(),
                                      [&](const ContentRow& row) { return taken(std::get<0>(row)); }))
        continue;
      const auto inside = [&](const OcrBox& b) {
        const double cx = (b.x1 + b.x2) * 0.5, cy = (b.y1 + b.y2) * 0.5;
        return cx >= r.x1 && cx < r.x2 && cy >= r.y1 && cy < r.y2;
      };
      std::erase_if(contents_, [&](const ContentRow& row) { return taken(std::get<0>(row)); });
      std::erase_if(image_texts_, [&](const ImageText& p) { return taken(p.first) || inside(p.first); });
      block_pictures_.push_back(r);
    }
  }

  // The block pictures in reading order among the items of this segment.
  void emit_block_pictures(std::size_t first_item) {
    for (const IRect& r : block_pictures_) {
      const IRect screen = screen_of(r);
      const auto at = std::find_if(items_.begin() + static_cast<long>(first_item) + 1, items_.end(),
                                   [&](const PseudoItem& it) { return it.rect.y1 > screen.y1; });
      items_.insert(at, picture_item(screen, Text()));
    }
  }

  // Does a picture or video of the visual blocks meet the rect (local)?
  bool meets_media_block(IRect r) const {
    if (!ctx_.media_blocks) return false;
    return std::any_of(ctx_.media_blocks->begin(), ctx_.media_blocks->end(),
                       [&](const MediaBlock& m) { return rects_meet(m.rect, r); });
  }

  // The short bubble right under the nickname (its left edge within a
  // glyph of the nickname's, its top within a glyph of the nickname's
  // bottom) that the message-list analysis finds, read as that analysis
  // reads it, within its budget of reads.
  EmptySlot short_bubble_under_nickname(int slot_y1) {
    if (!ctx_.short_bubbles || !ctx_.short_bubble_reads || *ctx_.short_bubble_reads <= 0) return {};
    const double reach = page_look().glyph_unit();
    const int bound = next_slot_bottom().value_or(ctx_.bgr.rows);
    for (const IRect& r : *ctx_.short_bubbles) {
      if (std::abs(r.x1 - sb_->x1) > reach || std::abs(r.y1 - slot_y1) > reach || r.y2 > bound + reach) continue;
      if (meets_media_block(r)) continue;
      --*ctx_.short_bubble_reads;
      add_counter("extra_ocr_calls", 1);
      EmptySlot read = flat_ocr_bubble_reading(read_short_bubble_reply(ctx_.bgr, r, ctx_.crop_engine), r);
      if (!std::get<0>(read).empty()) add_counter("empty_slot_recover", 1);
      return read;
    }
    return {};
  }

  // A voice bubble read whole in an empty slot.
  void slot_voice(const EmptySlot& rec) {
    const auto& [kind, name, r] = rec;
    const Text vname = flat_ocr_format_voice_name(name);
    DynMap x = inferred_extras(U"voice");
    x.set("segment", true);
    x.set("detector", Text(U"flat_empty_slot_ocr"));
    set_voice_duration(x, vname);
    items_.push_back(flat_item(padded(vname), kVoiceClass, U"voice", U"left", screen_of(r), std::move(x)));
    image_texts_.clear();
  }

  // The block drawn under the nickname (local pixels), its true height
  // bounded by the next line: larger than any sticker it is the slot's
  // picture, else a bubble the crop reads whole.
  std::optional<IRect> slot_block(int slot_y1) const {
    const int bound = next_slot_bottom().value_or(ctx_.bgr.rows);
    return flat_ocr_slot_content_block(ctx_.bgr, sb_->x1, slot_y1, bound, ctx_.img_w);
  }

  IRect screen_of(IRect local) const {
    return {ctx_.ox + local.x1, ctx_.oy + local.y1, ctx_.ox + local.x2, ctx_.oy + local.y2};
  }

  EmptySlot read_block(IRect block) {
    const double before = ctx_.empty_slot_budget->empty() ? 0.0 : (*ctx_.empty_slot_budget)[0];
    EmptySlot read = flat_ocr_read_slot_block(ctx_.bgr, block, ctx_.crop_engine, ctx_.empty_slot_budget);
    const double after = ctx_.empty_slot_budget->empty() ? 0.0 : (*ctx_.empty_slot_budget)[0];
    if (before - after > 0) add_counter("extra_ocr_calls", static_cast<long long>(before - after));
    if (!std::get<0>(read).empty()) add_counter("empty_slot_recover", 1);
    return read;
  }

  PseudoItem picture_item(IRect rect, const Text& caption) const {
    DynMap x = inferred_extras(U"image");
    x.set("segment", true);
    x.set("inferred", true);
    if (!caption.empty()) x.set("ocr_caption", caption);
    return flat_item(U"图片", kReferClass, U"image", U"left", rect, std::move(x));
  }

  void content_row(const ContentRow& row) {
    const auto& [box, text, role] = row;
    const IRect rect = screen_rect(box);
    DynMap x;
    x.set("ocr_score", box.score);
    x.set("segment", true);
    if (role == U"time" || role == U"system") {
      items_.push_back(flat_item(padded(text), kRowClass, role, U"center", rect, std::move(x), U""));
      return;
    }
    Text side = U"left";
    if (role == U"message_right") {
      side = U"right";
    } else if (!sender_.empty()) {
      x.set("sender", sender_);
    } else if ((rect.x1 + rect.x2) * 0.5 >= ctx_.ox + ctx_.img_w * kOwnSideShare) {
      side = U"right";
    }
    if (role == U"voice" || py::startswith(text, U"[语音]") || py::startswith(text, U"语音")) {
      const Text vname = flat_ocr_format_voice_name(text);
      x.set("msg_type", Text(U"voice"));
      set_voice_duration(x, vname);
      items_.push_back(flat_item(padded(vname), kVoiceClass, U"voice", side, rect, std::move(x)));
      return;
    }
    auto [name_out, class_name, msg_kind] = flat_ocr_classify_text_message(text);
    if (msg_kind == U"transfer" && !reads_as_transfer(text, ctx_.bgr, box_in_image(box, ctx_.bgr))) {
      class_name = Text(kTextClass);  // a price in a message bubble
      msg_kind = U"message";
    }
    x.set("msg_type", msg_kind);
    items_.push_back(flat_item(padded(name_out), class_name, msg_kind, side, rect, std::move(x)));
  }

  void leftover_picture() {
    int ys1 = trunc_px(image_texts_.front().first.y1), ys2 = trunc_px(image_texts_.front().first.y2);
    int right = trunc_px(image_texts_.front().first.x2);
    for (const auto& [box, text] : image_texts_) {
      ys1 = std::min(ys1, trunc_px(box.y1));
      ys2 = std::max(ys2, trunc_px(box.y2));
      right = std::max(right, trunc_px(box.x2));
    }
    const int x1 = img_x1();
    const int x2 = std::max(x1 + std::min(std::max(ctx_.img_w / 3, kPictureMinW), kPictureMaxW), ctx_.ox + right);
    items_.push_back(picture_item({x1, ctx_.oy + ys1 - 4, x2, ctx_.oy + ys2 + 4}, joined_caption(image_texts_)));
  }

  const FlatSegments& segs_;
  std::size_t i_;
  const FlatSegment& seg_;
  const EmitContext& ctx_;
  Items& items_;
  Text sender_;
  std::optional<OcrBox> sb_;
  ContentRows contents_, dur_rows_, voice_rows_;
  ImageTexts image_texts_;
  Boxes picture_print_;  // the lines taken for print on a picture
  std::vector<IRect> block_pictures_;  // the pictures of the visual blocks in this slot (local)
  bool emitted_voice_ = false, emitted_video_ = false;
};

}  // namespace

Items flat_ocr_emit_segments(const FlatSegments& segments, const EmitContext& ctx) {
  LeadingPictures leading = flat_ocr_leading_pictures(segments, ctx);
  const FlatSegments rest = flat_ocr_segments_without_badges(segments, leading.badges);
  Items items = std::move(leading.items);
  for (std::size_t i = 0; i < rest.size(); ++i) SegmentEmitter(rest, i, ctx, items).run();
  return items;
}

}  // namespace kx::chatlens
