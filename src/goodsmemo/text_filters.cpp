/*
 * Decides whether a text read from a note is page furniture, by exact keys first and then by
 * patterns and length limits. Nothing is stored here: the caller passes in the fixed and learnt
 * keys, and adds the author key that a verdict may carry. Keys are texts without white space, so
 * both sets must hold normalised texts for a lookup to hit.
 */
#include "goodsmemo/text_filters.hpp"

#include "common/pysem/regex.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;

namespace {

constexpr std::size_t kShortWidgetText = 3;     // counters and lone symbols
constexpr std::size_t kMiniappNameMaxKey = 20;  // "商品笔记" in a short text
constexpr std::size_t kAuthorNameMaxKey = 40;

const py::Regex& clock_time() {
  static const py::Regex re(U"\\d{1,2}:\\d{2}");
  return re;
}
const py::Regex& author_line() {
  static const py::Regex re(U"^来自「(.*?)」$");
  return re;
}
const py::Regex& meaningful_char() {
  static const py::Regex re(U"[\u4e00-\u9fa5a-zA-Z0-9]");
  return re;
}

}  // namespace

Text normalize_text(TextView text) { return py::join(U"", py::split(text)); }

const std::vector<Text>& unwanted_texts() {
  static const std::vector<Text> texts = {
      U"正在打开文件",
      U"\uE646",
      U"首页",
      U"小提示：如无法复制或下载，可能是笔记发布者开启了保护。请联系TA获取可复制下载链接。您可永久免费使用",
      U"切换至笔记管理",
      U"转存",
      U"下载",
      U"转发",
      U"收藏",
      U"松开使用 商品笔记 打开",
      U"反馈与投诉",
      U"您正在查看自己的笔记分享页",
      U"内容由用户创建发布｜商品笔记技术支持",
      U"已为您自动保存到访问记录，打开商品笔记小程序首页可以方便找到，随时查看不迷路",
      U"已为您自动保存到访问记录，打开商品笔记小程序首页可以方便找到，随时查看不迷路！",
      U"已为您自动保存到访问记录，打开商品笔记小程序首页可以方便找到，随时查看不迷路!",
  };
  return texts;
}

UnwantedVerdict is_unwanted_text(TextView text, const KeySet& fixed_keys, const KeySet& learnt_keys) {
  const Text t = py::strip(text);
  if (t.empty()) return {true, {}};
  const Text key = normalize_text(t);
  if (fixed_keys.count(key) || learnt_keys.count(key)) return {true, {}};
  // The length limit keeps a long note that merely mentions the words; only keys of up to 20
  // characters are dropped.
  if (py::contains(key, U"商品笔记") && key.size() <= kMiniappNameMaxKey) return {true, {}};
  // The whole text has to be a time: "12:30" goes, "12:30 开始" stays.
  if (clock_time().fullmatch(t)) return {true, {}};
  if (auto m = author_line().fullmatch(t)) {
    UnwantedVerdict v{true, {}};
    const Text name = py::strip(m->group_or(1, U""));
    // "来自「小店」" is unwanted and teaches "小店". An empty name, or one over 40 characters, is still
    // unwanted but teaches nothing.
    const Text name_key = name.empty() ? Text() : normalize_text(name);
    if (!name_key.empty() && name_key.size() <= kAuthorNameMaxKey) v.learnt = name_key;
    return v;
  }
  // "123" is dropped as a counter, "1234" is kept.
  if (t.size() <= kShortWidgetText && py::isdecimal(t)) return {true, {}};
  // A lone "★" goes, but "好" stays, since one Chinese character, Latin letter or digit is enough
  // to keep a short text.
  if (t.size() <= kShortWidgetText && !meaningful_char().found_in(t)) return {true, {}};
  return {false, {}};
}

}  // namespace kx::goodsmemo
