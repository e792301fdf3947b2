/*
 * Picks a title and a body out of the flat list of a window's controls by position and by
 * elimination. The anchor search gives the index where the note's own text begins, and the
 * extraction walks on from there, dropping page chrome through the unwanted-text test. That test
 * compares normalised forms, so the skip table and the text under test must go through the same
 * normalisation. A control that throws while being read is passed over, so one bad element does
 * not lose the rest.
 */
#include "goodsmemo_max/detail_text.hpp"

#include "common/pysem/regex.hpp"
#include "goodsmemo/controls.hpp"
#include "goodsmemo/text_filters.hpp"

namespace kx::goodsmemo_max {

namespace py = kx::py;
namespace uia = kx::platform::uia;
using kx::goodsmemo::normalize_text;

namespace {

constexpr size_t kShortText = 3;          // a count or stray symbols are this short
constexpr long kTitleLogChars = 60;

const py::Regex& clock_time() {
  static const py::Regex re(U"\\d{1,2}:\\d{2}");
  return re;
}
// Wider than the anchor test below: it takes whatever whitespace follows the two characters, so
// further source lines after the anchor are not taken for a title.
const py::Regex& anchor_like() {
  static const py::Regex re(U"^来自[\\s「]");
  return re;
}
const py::Regex& count() {
  static const py::Regex re(U"\\d+");
  return re;
}
const py::Regex& meaningful_char() {
  static const py::Regex re(U"[\u4e00-\u9fa5a-zA-Z0-9]");
  return re;
}

bool is_text_element(uia::Control& control) { return control.ControlType() == uia::TextControl; }

// The detail page's first line: "来自 " / "来自「" / "来自　".
bool is_anchor_line(const Text& name) {
  return py::startswith(name, U"来自 ") || py::startswith(name, U"来自「") || py::startswith(name, U"来自\u3000");
}

std::string n(long value) { return std::to_string(value); }

}  // namespace

const std::vector<Text>& ui_text_skip_texts() {
  static const std::vector<Text> texts = {
      U"首页",       U"我的笔记",     U"创建笔记",           U"好友",       U"我的",
      U"点击",       U"【添加到我的小程序】", U"产品笔记",   U"产品笔记pro", U"反馈与投诉",
      U"分享",       U"下载",         U"联系TA",             U"收藏",       U"一键转存",
      U"TA的更多产品", U"一键下载文案和图片", U"下载笔记",    U"文案",       U"图片视频",
      U"松开使用 产品笔记pro 打开", U"请输入搜索内容", U"好友动态", U"最近看过", U"供应链产品笔记库",
      U"一键写笔记", U"进入我的产品库", U"私域产品笔记",
  };
  return texts;
}

// Built once, on first use. The empty text is put in so that a text which normalises to nothing is
// skipped as well.
const std::set<Text>& ui_text_skip_keys() {
  static const std::set<Text> keys = [] {
    std::set<Text> out{normalize_text(U"")};
    for (const auto& text : ui_text_skip_texts()) out.insert(normalize_text(text));
    return out;
  }();
  return keys;
}

bool is_unwanted_text(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return true;
  if (ui_text_skip_keys().count(normalize_text(t))) return true;
  // The whole text must be a time: "12:30" is dropped, while "12:30发货" is kept.
  if (clock_time().fullmatch(t)) return true;
  if (anchor_like().match(t)) return true;
  // "128" is dropped as a counter, but "1280" has four characters and is kept as possible content.
  if (count().fullmatch(t) && t.size() <= kShortText) return true;
  // Short texts without a Chinese character, Latin letter or digit go: "···" is dropped, "A4"
  // stays.
  if (t.size() <= kShortText && !meaningful_char().found_in(t)) return true;
  return false;
}

long find_anchor_index(const Env& env, const Controls& controls) {
  long fallback = -1;
  const Text feedback = normalize_text(U"反馈与投诉");
  for (size_t i = 0; i < controls.size(); ++i) {
    try {
      auto& control = *controls[i];
      if (!is_text_element(control)) continue;
      const Text name = py::strip(control.Name().value_or(Text()));
      if (name.empty()) continue;
      if (is_anchor_line(name)) {
        env.log.d("锚点'来自...' index=" + n(static_cast<long>(i)) + ": " + py::to_utf8(name));
        return static_cast<long>(i);
      }
      // Only the first feedback text is remembered, and the scan goes on because a source line
      // further down still wins: feedback at 4 and a source line at 9 give 9.
      if (fallback < 0 && normalize_text(name) == feedback) fallback = static_cast<long>(i);
    } catch (const std::exception&) {
    }
  }
  if (fallback >= 0) env.log.d("锚点'来自...'未找到, 改用备用锚点'反馈与投诉' index=" + n(fallback));
  return fallback;
}

std::pair<Text, Text> extract_title_and_content(const Env& env, kx::platform::Hwnd hwnd) {
  const Controls controls = kx::goodsmemo::get_controls(hwnd);
  if (controls.empty()) return {};
  const long anchor = find_anchor_index(env, controls);
  if (anchor < 0) env.log.d("警告: 未找到锚点 '来自/反馈与投诉', 将从控件树起点遍历; 可能误抓首页内容");
  Text title, body;
  // Starts just past the anchor: index 7 starts at 8, and -1 starts at 0.
  for (size_t i = anchor < 0 ? 0 : static_cast<size_t>(anchor) + 1; i < controls.size(); ++i) {
    try {
      auto& control = *controls[i];
      if (!is_text_element(control)) continue;
      const Text name = py::strip(control.Name().value_or(Text()));
      if (is_unwanted_text(name)) continue;
      // The first text kept becomes the title and the next one the body, which ends the walk. With
      // a single useful text the body stays empty.
      if (title.empty()) {
        title = name;
        env.log.d("提取标题(idx=" + n(static_cast<long>(i)) + "): " + py::to_utf8(py::slice_to(title, kTitleLogChars)));
        continue;
      }
      body = name;
      env.log.d("提取内容(idx=" + n(static_cast<long>(i)) + "): 长度=" + n(static_cast<long>(body.size())));
      break;
    } catch (const std::exception&) {
    }
  }
  if (body.empty()) env.log.d("警告: 未能提取到正文内容");
  return {title, body};
}

}  // namespace kx::goodsmemo_max
