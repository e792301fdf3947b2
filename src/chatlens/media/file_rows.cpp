/*
 * Two independent passes over the item list, each handing back a new list in the same order. The
 * first walks once and folds a size row into the last item already put out, so it relies on the
 * size following its file name directly in the list. The second gathers the rects of all pictures
 * and videos first, then drops placeholder words lying on one of them, wherever in the list they
 * stand.
 */
#include "chatlens/media/file_rows.hpp"

#include <algorithm>
#include <array>

#include "chatlens/attribution/media_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/pruning.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// A size row sits directly under its file name: its top at most about one
// text line below the name row's bottom, and not above the name row's top.
constexpr int kSizeRowMaxGap = 24;
constexpr double kMinShareInsideHost = 0.25;

bool is_size_only(const Text& text) { return is_file_size_token(text) && !k::FILE_EXT_RE.found_in(text); }

// A file name without its size yet.
bool is_bare_file_name(const Text& text) { return k::FILE_EXT_RE.found_in(text) && !is_file_size_token(text); }

// The size row belongs to the file row: same side, right below it, and
// overlapping it horizontally.
bool sits_under_file_row(const PseudoItem& file, const PseudoItem& size) {
  if (file.side != size.side) return false;
  // Negative when the rows overlap, which passes: a name row ending at y 200 takes a size row
  // starting at up to 224, not 225.
  const int gap = size.rect.y1 - file.rect.y2;
  if (size.rect.y1 < file.rect.y1 || gap > kSizeRowMaxGap) return false;
  return std::min(file.rect.x2, size.rect.x2) > std::max(file.rect.x1, size.rect.x1);
}

PseudoItem with_size(const PseudoItem& file, const PseudoItem& size) {
  PseudoItem out = file;
  out.name = py::strip(stripped_name(file) + U" " + stripped_name(size)) + U" ";
  // The top stays the file's, since a size row starting higher was already refused.
  out.rect = {std::min(file.rect.x1, size.rect.x1), file.rect.y1, std::max(file.rect.x2, size.rect.x2),
              std::max(file.rect.y2, size.rect.y2)};
  return out;
}

bool is_picture_word(const Text& name) {
  static constexpr std::array<TextView, 3> kWords = {U"图片", U"[图片]", U"视频"};
  for (TextView w : kWords)
    if (name == w) return true;
  // The space is part of the test: "视频 0:15" matches, a longer word merely starting with 视频 does
  // not.
  return py::startswith(name, U"视频 ");
}

bool lies_on_host(const PseudoItem& it, const std::vector<IRect>& hosts) {
  for (const IRect& h : hosts) {
    if (rect_fraction_inside_host(to_frect(it.rect), to_frect(h)) >= kMinShareInsideHost) return true;
    if (item_center_inside_rect(to_frect(it.rect), to_frect(h))) return true;
  }
  return false;
}

}  // namespace

Items merge_file_size_only_items(const Items& items) {
  if (items.empty()) return items;
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    // The emptiness test must come first, as the later ones read out.back().
    const bool merge = !out.empty() && is_size_only(stripped_name(it)) &&
                       is_bare_file_name(stripped_name(out.back())) && !senders_conflict(out.back(), it) &&
                       sits_under_file_row(out.back(), it);
    if (merge) {
      out.back() = with_size(out.back(), it);
    } else {
      out.push_back(it);
    }
  }
  return out;
}

Items prune_pseudo_media_text_duplicates(const Items& items) {
  std::vector<IRect> hosts;
  for (const auto& it : items)
    if (is_picture_or_video(it)) hosts.push_back(it.rect);
  if (hosts.empty()) return items;
  Items out;
  for (const auto& it : items) {
    // Items of other kinds stay whatever their name: a picture named "图片" is itself a host and
    // would otherwise count as lying on itself.
    const bool candidate = kind_is_any(it, {U"message", U"media"}) && is_picture_word(stripped_name(it));
    if (!candidate || !lies_on_host(it, hosts)) out.push_back(it);
  }
  return out;
}

}  // namespace kx::chatlens
