// The OCR repair tables.  Patterns are raw literals of the Python source
// text; the binding compiles the same text with Python's own `re`.
#include "chatlens/setup/ocr_fixes.hpp"

namespace kx::chatlens::k {
namespace {

using py::Regex;

// The external-contact mark, whatever 微 was read as.
constexpr py::TextView kWechatMark = U" @ 微信";

}  // namespace

const FixTable WECHAT_AT_OCR_FIXES{
    {Regex(UR"re(@\s*港信)re"), py::Text(kWechatMark)},
    {Regex(UR"re(@\s*徽信)re"), py::Text(kWechatMark)},
    {Regex(UR"re(@\s*数信)re"), py::Text(kWechatMark)},
    // A stray 人 (and the blank after it) between a Latin letter and an
    // ideograph.
    {Regex(UR"re(([A-Za-z])人\s*([\u4e00-\u9fff]))re"), UR"re(\1\2)re"},
    // The folded-hands emoji that ends one contact's display name, read as
    // two ideographs.
    {Regex(U"亻丫"), U"🙏"},
    // The display name Quorel and its usual misreadings, in any case.
    {Regex(UR"re((?i)(?:Quorel|Qorel|Quore1|Qu0rel))re"), U"Quorel"},
    {Regex(U"末茉"), U"茉茉"},
    // Runs after the name row: Qarel is not one of its misreadings, and the
    // whole line comes back with the mark.
    {Regex(U"Qarel信"), U"Quorel @ 微信"},
};

// Every pattern here is a fixed text except the colour row.  Ordinary
// speech is never rewritten: 对吧 ("right?") and 不然加点 ("or else add a
// bit") are left as read, and 色快 -> 色块 ("colour block") is skipped after
// 掉 or 褪, where 掉色快 / 褪色快 ("fades fast") is what was written.
const FixTable MESSAGE_BODY_OCR_FIXES{
    {Regex(U"具休"), U"具体"},
    {Regex(UR"re((?<![掉褪])色快)re"), U"色块"},
    {Regex(U"吸取出案"), U"吸取出来"},
    {Regex(U"会史一些"), U"会更精准一些"},  // before 会史精, which it contains
    {Regex(U"会史精"), U"会更精准"},
    {Regex(U"真科"), U"面料"},
    {Regex(U"既色"), U"底色"},
    {Regex(U"期河了一民"), U"玖撤回了一条消息"},  // a garbled recall notice of the contact 玖
    {Regex(U"竖个人"), U"整个人"},
    {Regex(U"面竞"), U"面部"},
    {Regex(U"跟看变"), U"跟着变"},
    {Regex(U"白己"), U"自己"},
    {Regex(U"末茉"), U"茉茉"},
    {Regex(U"龙毕街道"), U"龙华街道"},
    {Regex(U"新华T园"), U"新华工园"},
    {Regex(U"新华I园"), U"新华工园"},
};

const TextMap SHORT_REPLY_OCR_FIX{
    {U"区", U"对"},
};

py::Text apply_fixes(const FixTable& table, py::TextView text) {
  py::Text out(text);
  for (const auto& [pattern, replacement] : table) out = pattern.sub(replacement, out);
  return out;
}

}  // namespace kx::chatlens::k
