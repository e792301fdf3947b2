// One batch of ticks on the select page: photo by photo, screen by screen,
// judging every click by the footer's photo count.
#include <algorithm>
#include <exception>

#include "goodsmemo/flow_settings.hpp"
#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/select_picker.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;

std::string flag(bool b) { return b ? "True" : "False"; }

int footer_photos(const Env& env, Hwnd hwnd, const Controls& list) {
  return parse_selection_count_from_ui(env, hwnd, list).first;
}

// Is the row's own tick shown? A thumbnail by the tick in its column; a
// box without thumbnail by a tick level with the box itself.
bool row_ticked(const Env& env, const PhotoRow& row, const Controls& markers) {
  return is_photo_selected_fast(env, *row.image, markers);
}

// Where a row stands in reading order: its band and the left edge of its
// photo (a box stands in the tick column left of its photo).
struct ReadingPlace {
  int top = 0, bottom = 0, photo_left = 0;
};

std::optional<ReadingPlace> place_of(const ControlPtr& control, bool orphan) {
  try {
    const IRect r = control->BoundingRectangle();
    const int left = orphan ? (r.x1 + r.x2) / 2 + t::kTickColumnOffset : r.x1;
    return ReadingPlace{r.y1, r.y2, left};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Does the row come after the previous batch's last photo? Rows of an
// earlier line, or left of it on its line, do not.
bool after_last(const PhotoRow& row, const std::optional<ReadingPlace>& last) {
  if (!last) return true;
  const std::optional<ReadingPlace> here = place_of(row.image, row.orphan);
  if (!here) return true;
  const int centre = (here->top + here->bottom) / 2;
  if (centre > last->bottom) return true;
  if (centre < last->top) return false;
  return here->photo_left > last->photo_left;
}

// The screen's rows in reading order: line by line, left to right on a
// line, a box without thumbnail in its photo's place rather than after
// every thumbnail. Rows that cannot be placed keep their order at the end.
std::vector<PhotoRow> in_reading_order(std::vector<PhotoRow> rows) {
  struct Placed {
    PhotoRow row;
    ReadingPlace place;
  };
  std::vector<Placed> placed;
  std::vector<PhotoRow> unplaced;
  for (PhotoRow& row : rows) {
    if (auto place = place_of(row.image, row.orphan)) placed.push_back({std::move(row), *place});
    else unplaced.push_back(std::move(row));
  }
  auto centre = [](const ReadingPlace& p) { return (p.top + p.bottom) / 2; };
  std::stable_sort(placed.begin(), placed.end(),
                   [&](const Placed& a, const Placed& b) { return centre(a.place) < centre(b.place); });
  std::vector<PhotoRow> ordered;
  for (std::size_t start = 0; start < placed.size();) {
    const ReadingPlace& first = placed[start].place;
    std::size_t end = start + 1;
    while (end < placed.size() && centre(placed[end].place) <= first.bottom) ++end;
    std::stable_sort(placed.begin() + start, placed.begin() + end,
                     [](const Placed& a, const Placed& b) { return a.place.photo_left < b.place.photo_left; });
    for (std::size_t i = start; i < end; ++i) ordered.push_back(std::move(placed[i].row));
    start = end;
  }
  for (PhotoRow& row : unplaced) ordered.push_back(std::move(row));
  return ordered;
}

class BatchRun {
 public:
  BatchRun(const Env& env, Hwnd hwnd, int max_count, const py::Text& label, const std::optional<LastPhoto>& start_after)
      : env_(env), hwnd_(hwnd), max_count_(max_count), label_(py::to_utf8(label)), boundary_(start_after) {}

  BatchOutcome run();

 private:
  bool read_screen_or_give_up();
  void walk_screen(int base);
  bool scroll_and_judge();
  void final_pass();
  bool photo_test(const PhotoRow& row, const std::string& tag, const ListBounds& bounds);
  // Where the previous batch ended, as it stands now.
  std::optional<ReadingPlace> boundary_place() const {
    return boundary_ ? place_of(boundary_->control, boundary_->orphan) : std::nullopt;
  }
  void read() { list_ = get_controls_safe(env_, hwnd_, 3); }
  BatchOutcome outcome(bool ended) const { return {ticked_, ended, last_}; }

  const Env& env_;
  Hwnd hwnd_;
  int max_count_;
  std::string label_;
  std::optional<LastPhoto> boundary_;  // the previous batch's last photo
  std::optional<LastPhoto> last_;      // this batch's last photo so far
  Controls list_;
  int start_ = 0;
  int ticked_ = 0;  // A
  int streak_ = 0;
  bool at_bottom_ = false;
};

// A fresh list, retried while the tree reads empty, for 30 s at
// most and only while the window exists.
bool BatchRun::read_screen_or_give_up() {
  const platform::Deadline deadline(t::kEmptyReadLimit);
  for (;;) {
    read();
    if (!list_.empty()) return true;
    sprint(env_, "[Select] 控件树读取失败，稍后重试");
    bool window_alive = false;
    try {
      window_alive = platform::current().IsWindow(hwnd_);
    } catch (const std::exception&) {
    }
    if (!window_alive || deadline.expired()) {
      sprint(env_, "[Select] 控件树持续为空，结束本批");
      return false;
    }
    platform::pause(t::kEmptyReadPause);
  }
}

bool BatchRun::photo_test(const PhotoRow& row, const std::string& tag, const ListBounds& bounds) {
  if (row.orphan) return true;
  const auto [ok, reason] = is_photo_thumbnail_image(env_, *row.image, &list_, bounds_given(bounds), false);
  if (!ok) sprint(env_, "[Select] [" + tag + "] 不可点选: " + reason);
  return ok;
}

// Tick the unticked photos of the screen in view.
void BatchRun::walk_screen(int base) {
  const std::vector<PhotoRow> rows = in_reading_order(enumerate_photo_rows(env_, hwnd_, list_));
  sprint(env_, "[Select] " + label_ + " 本屏" + std::to_string(rows.size()) + "张 本批已选=" + std::to_string(ticked_) + "/" +
         std::to_string(max_count_));
  const std::optional<ReadingPlace> last = boundary_place();
  int expected = base;
  int k = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (ticked_ + k >= max_count_) break;
    const PhotoRow& row = rows[i];
    const std::string tag = std::to_string(i);
    if (!after_last(row, last)) {
      sprint(env_, "[Select] [" + tag + "] 属上一批，跳过");
      continue;
    }
    read();
    if (row_ticked(env_, row, prefilter_checkbox_markers(list_))) {
      sprint(env_, "[Select] [" + tag + "] 已选中，跳过");
      continue;
    }
    if (!photo_test(row, tag, get_select_content_y_bounds(env_, hwnd_, list_))) continue;
    const int before = expected;
    click_checkbox_fast(env_, row.image, row.orphan);
    read();
    const int after = footer_photos(env_, hwnd_, list_);
    if (after > before) {
      ++k;
      expected = before + 1;
      last_ = LastPhoto{row.image, row.orphan};
      sprint(env_, "[Select] [" + tag + "] 选中成功 " + std::to_string(before) + "->" + std::to_string(after));
    } else if (after < before) {
      sprint(env_, "[Select] [" + tag + "] 误点已选图片 " + std::to_string(before) + "->" + std::to_string(after) +
             "，跳过不恢复");
      expected = after;
    } else {
      sprint(env_, "[Select] [" + tag + "] 点击无效，跳过");
    }
  }
  if (k > 0) sprint(env_, "[Select] 本屏成功选中 " + std::to_string(k) + " 张");
}

// One step down; whether the list has ended.
bool BatchRun::scroll_and_judge() {
  const Probe before = select_scroll_probe(env_, hwnd_, list_);
  const bool moved = scroll_select_page_step(env_, hwnd_, "down", std::nullopt, std::nullopt);
  read();
  const Probe after = select_scroll_probe(env_, hwnd_, list_);
  const bool stagnant = scroll_list_stagnant(before, after, moved);
  at_bottom_ = select_list_at_bottom(env_, hwnd_, list_);
  streak_ = stagnant ? streak_ + 1 : 0;
  const int same_reads = flow_settings().select_bottom_same_reads;
  sprint(env_, "[Select] 下滚探测 stagnant=" + flag(stagnant) + " at_bottom=" + flag(at_bottom_) +
         " streak=" + std::to_string(streak_) + "/" + std::to_string(same_reads) + " probe " + probe_text(before) +
         "->" + probe_text(after));
  return (at_bottom_ && stagnant) || streak_ >= same_reads;
}

// One more walk over the last screen, judged as it began.
void BatchRun::final_pass() {
  if (list_.empty()) return;
  const std::vector<PhotoRow> rows = in_reading_order(enumerate_photo_rows(env_, hwnd_, list_));
  const Controls markers = prefilter_checkbox_markers(list_);
  const ListBounds bounds = get_select_content_y_bounds(env_, hwnd_, list_);
  const std::optional<ReadingPlace> last = boundary_place();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (ticked_ >= max_count_) break;
    const PhotoRow& row = rows[i];
    const std::string tag = "最后" + std::to_string(i);
    if (!after_last(row, last)) {
      sprint(env_, "[Select] [" + tag + "] 属上一批，跳过");
      continue;
    }
    if (row_ticked(env_, row, markers)) {
      sprint(env_, "[Select] [" + tag + "] 已选中，跳过");
      continue;
    }
    if (!photo_test(row, tag, bounds)) continue;
    const int before = ticked_ + start_;
    click_checkbox_fast(env_, row.image, row.orphan);
    read();
    const int after = footer_photos(env_, hwnd_, list_);
    if (after > before) {
      ticked_ = after - start_;
      last_ = LastPhoto{row.image, row.orphan};
      sprint(env_, "[Select] [" + tag + "] 选中成功 " + std::to_string(before) + "->" + std::to_string(after));
    } else if (after < before) {
      sprint(env_, "[Select] [" + tag + "] 误点已选图片，跳过");
      ticked_ = after - start_;
    } else {
      sprint(env_, "[Select] [" + tag + "] 点击无效，跳过");
    }
  }
}

BatchOutcome BatchRun::run() {
  read();
  start_ = footer_photos(env_, hwnd_, list_);
  focus_select_page(env_, hwnd_);
  for (;;) {
    if (!read_screen_or_give_up()) return outcome(true);
    const int base = footer_photos(env_, hwnd_, list_);
    ticked_ = std::max(base - start_, 0);
    if (ticked_ >= max_count_) {
      sprint(env_, "[Select] 本批已选满 " + std::to_string(max_count_) + " 张");
      return outcome(false);
    }
    walk_screen(base);
    read();
    ticked_ = std::max(footer_photos(env_, hwnd_, list_) - start_, 0);
    if (ticked_ >= max_count_) {
      sprint(env_, "[Select] 本批已选满 " + std::to_string(max_count_) + " 张，准备下载保存");
      return outcome(false);
    }
    if (scroll_and_judge()) break;
  }
  final_pass();
  ticked_ = std::max(footer_photos(env_, hwnd_, list_) - start_, 0);
  sprint(env_, "[Select] 列表已到底(贴底=" + flag(at_bottom_) + " 连续不动=" + std::to_string(streak_) + ")，本批共" +
         std::to_string(ticked_) + "张");
  return outcome(true);
}

}  // namespace

BatchOutcome accumulate_selection_for_batch(const Env& env, Hwnd hwnd, int max_count, const py::Text& batch_label,
                                            const std::optional<LastPhoto>& start_after) {
  return BatchRun(env, hwnd, max_count, batch_label, start_after).run();
}

}  // namespace kx::goodsmemo
