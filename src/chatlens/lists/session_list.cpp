#include "chatlens/lists/session_list.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/geometry/merge_gap.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/lists/session_avatars.hpp"
#include "chatlens/lists/session_badges.hpp"
#include "chatlens/lists/session_frame.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kRowMinMergeGap = 34.0;
constexpr double kRowMergeGapFallback = 32.0;
constexpr int kRowBandPad = 4;
constexpr double kTimeColumnShare = 0.52;  // a row's time starts right of this share of the width
constexpr double kTitleBandSlack = 2.0;
constexpr double kSameLineOverlap = 0.5;  // share of the lower height two lines of one level overlap by
constexpr std::size_t kLinesPerRow = 2;   // a conversation row shows a title line and a preview line
constexpr double kTimeHeadOverlapInHeights = 0.5;  // how far a time's head line may reach into its box
constexpr double kCutTitleRoomInLines = 2.0;  // a cut title ends within this many line heights of its time
constexpr TextView kCutMarks = U"…·.。:：-";
constexpr TextView kEllipsis = U"…";

constexpr TextView kSessionClass = U"Vodizu::ChatSessionCell";
constexpr TextView kStickyClass = U"Vodizu::ChatStickyFoldCell";
constexpr TextView kSessionAidPrefix = U"session_item_";
constexpr TextView kStickyWord = U"置顶聊天";
constexpr TextView kStickyMark = U"置顶";
constexpr TextView kMuteName = U"消息免打扰";
constexpr TextView kClockMark = U":";
constexpr TextView kDateMark = U"/";
constexpr char32_t kStrayTimeDot = U'.';

struct ListSize {
  int w = 0;
  int h = 0;
};

ListSize list_size(const cv::Mat& image_bgr, const std::optional<FPoint>& image_size) {
  if (!image_bgr.empty()) return {image_bgr.cols, image_bgr.rows};
  if (!image_size) return {};
  return {static_cast<int>(std::trunc(image_size->x)), static_cast<int>(std::trunc(image_size->y))};
}

struct RowBand {
  int top = 0;
  int bottom = 0;
  IRect rect;  // screen pixels
};

RowBand row_band(const Boxes& row, ListSize size, FPoint origin) {
  const FRect bb = cluster_bbox(row);
  RowBand band;
  band.top = std::max(static_cast<int>(std::trunc(bb.y1)) - kRowBandPad, 0);
  band.bottom = static_cast<int>(std::trunc(bb.y2)) + kRowBandPad;
  if (size.h != 0) band.bottom = std::min(band.bottom, size.h);
  const double left = size.w != 0 ? 0.0 : bb.x1;
  const double right = size.w != 0 ? size.w : bb.x2;
  band.rect = to_abs_rect(left, band.top, right, band.bottom, origin);
  return band;
}

bool is_sticky_fold_row(TextView joined) {
  return k::STICKY_RE.search(joined).has_value() || py::contains(joined, kStickyWord);
}

PseudoItem sticky_fold_cell(const Boxes& row, TextView joined, IRect rect) {
  Text title(joined);
  for (const OcrBox& b : row) {
    if (py::contains(b.text, kStickyMark)) {
      title = b.text;
      break;
    }
  }
  PseudoItem it;
  it.name = py::strip(title);
  it.class_name = Text(kStickyClass);
  it.rect = rect;
  it.kind = U"sticky";
  return it;
}

// The row's time line (the right-most time text right of the time column)
// and the rest of its lines, in (y1, x1) order.
struct TimeSplit {
  std::optional<OcrBox> time;
  Boxes rest;
};

// The time a line shows: its text when that is a time, or a clock time or
// a slashed date with the dots (and, in a date, the blanks) OCR reads among
// its digits taken out ("2.3:22" for 23:22, "202.2/8/ 19" for 2022/8/19);
// nullopt when the line shows no time.
std::optional<Text> time_reading(TextView text) {
  if (reads_as_session_time(text)) return Text(text);
  const bool clock = py::contains(text, kClockMark);
  if (!clock && !py::contains(text, kDateMark)) return std::nullopt;
  const char32_t mark = clock ? kClockMark.front() : kDateMark.front();
  Text digits;
  for (const char32_t c : text) {
    if (c == kStrayTimeDot || (!clock && py::is_space(c))) continue;
    if (c != mark && (c < U'0' || c > U'9')) return std::nullopt;
    digits.push_back(c);
  }
  if (!reads_as_session_time(digits)) return std::nullopt;
  return digits;
}

// OCR may read a 12-hour clock's part of the day ("上午" of "上午 9:05") as a
// line of its own: the line that ends within a blank's width left of the
// time, on its level, and makes a time with it, joins the time.
bool leads_the_time(const OcrBox& b, const OcrBox& time) {
  const double gap = time.x1 - b.x2;
  const double overlap = std::min(b.y2, time.y2) - std::max(b.y1, time.y1);
  const bool beside = gap >= -kTimeHeadOverlapInHeights * time.h() && gap <= time.h();
  if (!beside || overlap < kSameLineOverlap * std::min(b.h(), time.h())) return false;
  return reads_as_session_time(py::strip(b.text) + U" " + py::strip(time.text));
}

// The marks OCR reads where the client cuts a title short ("…" read as
// "·", "..", "：") and the blanks between a cut title and its time.
bool is_cut_mark(char32_t c) { return py::contains(kCutMarks, TextView(&c, 1)); }

// `text` with the run of cut marks at its end written as the client's
// ellipsis; unchanged without one.
Text with_ellipsis(TextView text) {
  Text t = py::strip(text);
  std::size_t end = t.size();
  while (end > 0 && (is_cut_mark(t[end - 1]) || py::is_space(t[end - 1]))) --end;
  if (end == t.size() || end == 0) return t;
  return t.substr(0, end) + Text(kEllipsis);
}

// OCR may read a cut title and the time right of it as one line
// ("华远贸易2024年度供应：星期二"): the longest time that ends the line past a
// cut mark or blank is the row's time, and the title before it was cut.
std::optional<std::pair<Text, Text>> split_trailing_time(TextView text) {
  const Text t = py::strip(text);
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (!is_cut_mark(t[i - 1]) && !py::is_space(t[i - 1])) continue;
    const std::optional<Text> time = time_reading(py::strip(t.substr(i)));
    if (!time) continue;
    const Text title = with_ellipsis(t.substr(0, i));
    if (title == Text(kEllipsis) || title.empty()) continue;
    return std::pair{title, *time};
  }
  return std::nullopt;
}

// Without a time line: the line of the time column that ends in a time
// gives the row its time and keeps its title.
std::optional<OcrBox> take_trailing_time(Boxes& rest, double cut) {
  for (OcrBox& b : rest) {
    if (b.x2 <= cut) continue;
    const auto split = split_trailing_time(b.text);
    if (!split) continue;
    OcrBox time = b;
    time.text = split->second;
    time.x1 = b.x2 - b.w() * double(split->second.size()) / double(std::max<std::size_t>(1, py::strip(b.text).size()));
    b.text = split->first;
    b.x2 = time.x1;
    return time;
  }
  return std::nullopt;
}

// A title the client cut short at its room's end, left of its time: the
// line on the time's level that ends within a few line heights of it.
void write_cut_marks_as_ellipsis(Boxes& rest, const OcrBox& time) {
  for (OcrBox& b : rest) {
    const double overlap = std::min(b.y2, time.y2) - std::max(b.y1, time.y1);
    if (overlap < kSameLineOverlap * std::min(b.h(), time.h())) continue;
    if (time.x1 - b.x2 > kCutTitleRoomInLines * time.h()) continue;
    b.text = with_ellipsis(b.text);
  }
}

void join_time_head(Boxes& rest, OcrBox& time) {
  for (auto it = rest.begin(); it != rest.end(); ++it) {
    if (!leads_the_time(*it, time)) continue;
    time.text = py::strip(it->text) + U" " + py::strip(time.text);
    time.x1 = std::min(time.x1, it->x1);
    rest.erase(it);
    return;
  }
}

// The x right of which a time text is a row's time (0: anywhere).
double time_cut(int width) { return width > 0 ? width * kTimeColumnShare : 0.0; }

TimeSplit split_time_line(const Boxes& row, int width) {
  const double cut = time_cut(width);
  TimeSplit out;
  std::optional<std::size_t> time_index;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const OcrBox& b = row[i];
    const bool candidate = (width == 0 || b.cx() > cut) && time_reading(b.text);
    if (!candidate) {
      out.rest.push_back(b);
      continue;
    }
    if (!time_index || b.x1 > row[*time_index].x1) time_index = i;
  }
  if (time_index) {
    out.time = row[*time_index];
    out.time->text = *time_reading(out.time->text);
    join_time_head(out.rest, *out.time);
  } else if (width > 0) {
    out.time = take_trailing_time(out.rest, cut);
  }
  if (out.time) write_cut_marks_as_ellipsis(out.rest, *out.time);
  if (out.rest.empty()) {
    for (std::size_t i = 0; i < row.size(); ++i)
      if (!time_index || i != *time_index) out.rest.push_back(row[i]);
    if (out.rest.empty()) out.rest = row;
  }
  std::stable_sort(out.rest.begin(), out.rest.end(),
                   [](const OcrBox& a, const OcrBox& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; });
  return out;
}

// Does `b` sit on the text line `line` (their vertical extents overlapping
// by at least half the lower of the two heights)?
bool on_same_text_line(const Boxes& line, const OcrBox& b) {
  const FRect bb = cluster_bbox(line);
  const double overlap = std::min(bb.y2, b.y2) - std::max(bb.y1, b.y1);
  return overlap > 0.0 && overlap >= kSameLineOverlap * std::min(bb.y2 - bb.y1, b.h());
}

// The cluster's text lines: OCR lines side by side on one level, top to bottom.
std::vector<Boxes> text_lines(const Boxes& cluster) {
  std::vector<Boxes> lines;
  for (const OcrBox& b : cluster) {
    if (!lines.empty() && on_same_text_line(lines.back(), b)) {
      lines.back().push_back(b);
      continue;
    }
    lines.push_back({b});
  }
  return lines;
}

// The texts of `boxes` (in (y1, x1) order) as a reader reads them: line by
// line, each line left to right ("免打扰" at the right end of the preview
// line stands a pixel higher than the preview, yet follows it).
std::vector<Text> reading_order_texts(const Boxes& boxes) {
  std::vector<Text> texts;
  for (Boxes line : text_lines(boxes)) {
    std::stable_sort(line.begin(), line.end(), [](const OcrBox& a, const OcrBox& b) { return a.x1 < b.x1; });
    for (const OcrBox& b : line) texts.push_back(b.text);
  }
  return texts;
}

struct TitlePreview {
  std::vector<Text> title;
  std::vector<Text> preview;
};

TitlePreview split_title_preview(const Boxes& rest) {
  TitlePreview out;
  if (rest.size() == 1) {
    out.title.push_back(rest.front().text);
    return out;
  }
  const double mid = (rest.front().cy() + rest.back().cy()) * 0.5;
  Boxes title, preview;
  for (const OcrBox& b : rest) (b.cy() <= mid + kTitleBandSlack ? title : preview).push_back(b);
  if (title.empty()) {
    title.push_back(rest.front());
    preview.assign(rest.begin() + 1, rest.end());
  }
  out.title = reading_order_texts(title);
  out.preview = reading_order_texts(preview);
  return out;
}

// Without a time line, the first time text of the title becomes the time;
// a title that would be left empty keeps its texts (the text is both).
std::optional<Text> take_time_from_title(std::vector<Text>& title) {
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (!is_time_text(title[i])) continue;
    Text time = title[i];
    if (title.size() > 1) title.erase(title.begin() + static_cast<long>(i));
    return time;
  }
  return std::nullopt;
}

bool row_is_muted(const Boxes& row) {
  return std::any_of(row.begin(), row.end(), [](const OcrBox& b) {
    return std::any_of(k::MUTE_HINTS.begin(), k::MUTE_HINTS.end(), [&](const Text& h) { return py::contains(b.text, h); });
  });
}

// The largest of the counts; nullopt and 0 are no count.
std::optional<int> larger_count(std::optional<int> count, std::optional<int> other) {
  if (other && *other != 0 && (!count || *count < *other)) return other;
  return count;
}

Text session_name(TextView title, int unread, TextView preview, TextView time, bool mute) {
  std::vector<Text> parts;
  const auto add = [&](Text part) {
    if (!part.empty()) parts.push_back(std::move(part));
  };
  add(Text(title));
  if (unread != 0) add(U"[" + py::from_int(unread) + U"条]");
  add(Text(preview));
  add(Text(time));
  if (mute) add(Text(kMuteName));
  return py::strip(py::join(U" ", parts)) + U" ";
}

PseudoItem session_cell(const Boxes& row, const RowBand& band, const Boxes& badges, std::set<int>& used,
                        int width, const cv::Mat& image_bgr) {
  TimeSplit split = split_time_line(row, width);
  TitlePreview tp = split_title_preview(split.rest);
  Text time_text = split.time ? split.time->text : Text();
  if (!split.time) {
    if (auto t = take_time_from_title(tp.title)) time_text = *t;
  }
  const bool mute = row_is_muted(row);
  const auto [title, title_count] = strip_unread_markers(py::strip(py::join(U" ", tp.title)));
  const auto [preview, preview_count] = strip_unread_markers(py::strip(py::join(U" ", tp.preview)));
  std::optional<int> count = match_badge_to_row(badges, band.top, band.bottom, used);
  count = larger_count(count, title_count);
  count = larger_count(count, preview_count);
  const int unread = count.value_or(0);

  PseudoItem it;
  it.name = session_name(title, unread, preview, time_text, mute);
  it.class_name = Text(kSessionClass);
  it.aid = title.empty() ? Text() : Text(kSessionAidPrefix) + title;
  it.rect = band.rect;
  it.selected = !image_bgr.empty() && row_is_selected_green(image_bgr, band.top, band.bottom);
  it.kind = U"session";
  it.extras.set("title", title);
  it.extras.set("preview", preview);
  it.extras.set("time", time_text);
  it.extras.set("mute", mute);
  it.extras.set("unread", unread);
  return it;
}

// Is this text line a row's upper line, the one with the time at its right end?
bool is_title_line(const Boxes& line, int width) {
  const double cut = time_cut(width);
  return std::any_of(line.begin(), line.end(),
                     [&](const OcrBox& b) { return (width == 0 || b.cx() > cut) && time_reading(b.text); });
}

bool is_sticky_fold_line(const Boxes& line) { return is_sticky_fold_row(join_cluster_text(line)); }

// The visible rows of one cluster of lines.  Rows of a list stand closer
// than the merge gap (and the gap grows with the scale just as the line
// heights do), so a cluster may hold several: a new row starts at a title
// line, after a row that already shows its two lines, and around the
// folded pinned-chats row, which is a row of one line.
std::vector<Boxes> split_visible_rows(const Boxes& cluster, int width) {
  std::vector<Boxes> rows;
  std::size_t lines_in_row = 0;
  bool row_is_sticky = false;
  for (const Boxes& line : text_lines(cluster)) {
    const bool sticky = is_sticky_fold_line(line);
    const bool new_row = rows.empty() || lines_in_row >= kLinesPerRow || row_is_sticky || sticky ||
                         is_title_line(line, width);
    if (new_row) {
      rows.emplace_back();
      lines_in_row = 0;
      row_is_sticky = sticky;
    }
    rows.back().insert(rows.back().end(), line.begin(), line.end());
    ++lines_in_row;
  }
  return rows;
}

}  // namespace

Items analyze_session_list(const Boxes& boxes, const cv::Mat& image_bgr, FPoint origin,
                           std::optional<FPoint> image_size) {
  require_bgr_image_or_none(image_bgr, "image_bgr");
  if (boxes.empty()) return {};
  const ListSize size = list_size(image_bgr, image_size);
  const double cut = time_cut(size.w);
  Boxes lines = drop_letter_avatar_glyphs(boxes, cut);
  if (const std::optional<TextColumn> all_lines = session_text_column(lines, cut); all_lines && !image_bgr.empty())
    lines = split_badges_read_with_titles(lines, *all_lines);
  auto [body, badges] = split_session_badge_boxes(lines, size.w);
  const std::optional<TextColumn> column = session_text_column(body, cut);
  std::optional<ListGeometry> list;
  if (column && !image_bgr.empty()) list = ListGeometry{*column, session_list_background(image_bgr)};
  if (list) body = drop_header_lines(body, image_bgr, *list);
  const Boxes counted_badges = read_capped_badges_as_cap(badges);
  std::set<int> used;
  const double gap = std::max(kRowMinMergeGap, estimate_merge_gap(body, kRowMergeGapFallback));
  Items items;
  std::vector<Boxes> rows;
  for (const Boxes& cluster : cluster_by_y(body, gap))
    for (Boxes& row : split_visible_rows(cluster, size.w)) rows.push_back(std::move(row));
  if (list) rows = drop_rows_cut_by_view(std::move(rows), image_bgr, *list);
  for (const Boxes& row : rows) {
    const RowBand band = row_band(row, size, origin);
    const Text joined = join_cluster_text(row);
    if (is_sticky_fold_row(joined)) {
      items.push_back(sticky_fold_cell(row, joined, band.rect));
      continue;
    }
    items.push_back(session_cell(row, band, counted_badges, used, size.w, image_bgr));
  }
  return items;
}

}  // namespace kx::chatlens
