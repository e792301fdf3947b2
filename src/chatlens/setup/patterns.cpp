// The chat text patterns, each compiled from its Python source text.
//
// Patterns are raw literals holding exactly the text Python compiles (so
// "\d" is the two characters backslash and d); the binding hands the same
// text and flags to Python's own `re`, which keeps both sides identical.
#include "chatlens/setup/patterns.hpp"

#include <initializer_list>

namespace kx::chatlens::k {
namespace {

using py::Regex;
constexpr int kIgnoreCase = py::RE_IGNORECASE;

// Concatenates pattern pieces, as the size patterns are written around the
// shared unit group.
py::Text joined(std::initializer_list<py::TextView> pieces) {
  py::Text out;
  for (const auto piece : pieces) out += piece;
  return out;
}

}  // namespace

// Time stamps and dates: the full chat time stamp, the message-list time
// line (no month-day form) and the date-or-time line.
const Regex TIME_RE{UR"re(^(\d{1,2}:\d{1,2}|昨天(\s*\d{1,2}:\d{1,2})?|今天(\s*\d{1,2}:\d{1,2})?|星期[一二三四五六日天](\s*\d{1,2}:\d{1,2})?|周[一二三四五六日](\s*\d{1,2}:\d{1,2})?|\d{1,2}月\d{1,2}日(\s*\d{1,2}:\d{1,2})?|星期六|星期日|星期天)$)re"};
const Regex MSG_TIME_LINE_RE{UR"re(^(昨天|今天|星期[一二三四五六日天]|周[一二三四五六日])(\s*\d{1,2}:\d{1,2})?$|^\d{1,2}:\d{1,2}$)re"};
const Regex DATE_TIME_RE{UR"re(^(\d{1,2}:\d{1,2}|昨天|今天|星期[一二三四五六日天]|周[一二三四五六日]|\d{1,2}月\d{1,2}日)(\s*\d{1,2}:\d{1,2})?$)re"};

// Session list and badges.
const Regex BADGE_NUM_RE{UR"re(^\d{1,3}$)re"};
const Regex BADGE_COUNT_RE{UR"re(^\[?(\d{1,3})条?\]?$)re"};
const Regex UNREAD_IN_TEXT_RE{UR"re(\[(\d{1,3})条\])re"};
const Regex STICKY_RE{UR"re(\d+\s*个置顶)re"};
const Regex NEW_MESSAGES_BADGE_RE{UR"re(^(?:\d+条?)?新(?:消息|消)(?:息)?$|^\d+条新消$|^\d+新消$)re", kIgnoreCase};

// Media: the length badge of a video thumbnail.
const Regex MEDIA_DURATION_RE{UR"re(^\d{1,2}:\d{2}$)re"};

// System notices: invitation, joined the group, the enterprise address
// book, a recall at the end of the text, a notice glued to its time stamp.
const std::vector<Regex> SYSTEM_MSG_PATTERNS{
    Regex(UR"re(邀请.{0,24}(?:加入|进入了).{0,12}群)re"),
    Regex(UR"re((?:加入|进入了).{0,8}群)re"),
    Regex(UR"re(企业通讯录)re"),
    Regex(UR"re((?:撤回|撤销)$)re"),
    Regex(UR"re(^\d{1,2}:\d{2}\s+.*(?:邀请|加入|撤回|撤销|移出|群主|通讯录))re"),
};

// Voice.
const Regex VOICE_RE{UR"re(^(语音|\[语音\])|语音\d|^\d+"?\s*秒)re"};
const Regex VOICE_DURATION_RE{UR"re(^\d{1,2}['\"″]?\s*$)re"};
const Regex VOICE_DURATION_FRAGMENT_RE{UR"re(^\d{1,2}[-'\"″]?\s*$)re"};
const Regex VOICE_TRANSCRIBE_HINT{UR"re(转换完成|√\s*转换)re"};

// Quotes: a false quote tail made of a video length or stray punctuation.
const Regex INVALID_QUOTE_TAIL_RE{UR"re(\s*引用\s+(?:[\)）(]|00|\d{1,2}:\d{2}|\d{1,2})\s+的消息\s*:\s*.*$)re"};

// Transfers.
const Regex TRANSFER_RE{UR"re(微信转账|已被接收|已收款|￥\s*\d)re"};

// File names and sizes.
const Regex FILE_EXT_RE{UR"re(\.(mp4|mov|avi|mkv|pdf|docx?|xlsx?|pptx?|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|json|xml|html?)\b)re", kIgnoreCase};
const Regex FILE_SIZE_RE{joined({UR"re(^[\d.]+\s*)re", FILE_SIZE_UNIT, U"$"}), kIgnoreCase};
const Regex FILE_SIZE_TAIL_RE{joined({UR"re([\d.]+\s*)re", FILE_SIZE_UNIT, UR"re(\s*$)re"}), kIgnoreCase};
const Regex MULTI_FILE_ENTRY_RE{
    joined({UR"re((.+?\.(?:pptx?|xlsx?|docx?|pdf|mp4|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|md))(?:\s+\w)?\s+([\d.]+\s*)re",
            FILE_SIZE_UNIT, U")"}),
    kIgnoreCase};
const Regex FILE_ICON_LETTER_RE{UR"re(^[PXWpxw]$)re"};
const Regex FILE_SIZE_ONLY_RE{joined({UR"re(^(?:[PXWpxw]\s*)?[\d.]+\s*)re", FILE_SIZE_UNIT, U"$"}), kIgnoreCase};

// Senders and nicknames.
const Regex EXTERNAL_WECHAT_SENDER_RE{UR"re(^\d+\s*@\s*微信\s*$)re"};
const Regex WECHAT_AT_SENDER_RE{UR"re(^[\u4e00-\u9fff\w\-·.\s]{1,22}\s*@\s*微信\s*$)re"};
const Regex WECHAT_AT_SENDER_LOOSE_RE{UR"re(^[\u4e00-\u9fff\w\-·.,\s]{0,24}@\s*微信\s*$)re"};
const Regex WECHAT_AT_MARKER_RE{UR"re(@\s*微信)re"};
const Regex SENDER_LABEL_RE{UR"re(^(?:[\u4e00-\u9fff][\u4e00-\u9fff\w\-·\s]{0,22}(?:\s*[\(（][^)）]{1,24}[\)）])?|[\u4e00-\u9fff\w\-·\s]{2,28}\s*[\(（][^)）]{1,24}[\)）])\s*$)re"};
const Regex SENDER_PREFIX_RE{UR"re(^([\u4e00-\u9fff][\u4e00-\u9fff\w\-·\s]{0,22}(?:\s*[\(（][^)）]{1,24}[\)）])?|[\u4e00-\u9fff\w\-·\s]{2,28}\s*[\(（][^)）]{1,24}[\)）])\s+(.+)$)re"};

// Flat OCR tree.
const Regex FLAT_OCR_PAREN_NICK_RE{UR"re(^[\u4e00-\u9fffA-Za-z][\u4e00-\u9fffA-Za-z0-9_·.\s\-]{0,22}[\(（][^)）]{1,28}[\)）]$)re"};
const Regex FLAT_OCR_HYPHEN_NICK_RE{UR"re(^[\u4e00-\u9fffA-Za-z][\u4e00-\u9fffA-Za-z0-9_·]{0,14}[-·][\u4e00-\u9fffA-Za-z0-9_·]{1,14}$)re"};
const Regex FLAT_OCR_VOICE_ICON_RE{UR"re(^[·.•‧∙\s\)）\(（\]\[]+$)re"};
const Regex FLAT_OCR_VOICE_BUBBLE_ICON_RE{UR"re(^[\)）\(（]+$)re"};
const Regex FLAT_OCR_VOICE_DURATION_RE{UR"re(^\d{1,3}\s*["\'″”°]?\s*$)re"};
const Regex FLAT_OCR_VOICE_DURATION_NUM_RE{UR"re(^\d{1,3}$)re"};

}  // namespace kx::chatlens::k
