// The shared text tests of the analyser: chat time stamps, file sizes and
// names, file-card fragments, media words, placeholders and common short
// replies.  Pure functions of one text; an empty or blank text is false for
// every test but `is_placeholder_name`.
#pragma once

#include <vector>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

using py::Text;
using py::TextView;

// The time text with white space removed and the usual OCR misreadings of a
// weekday repaired (a dash for 一, a missing weekday before a clock time, a
// full-width colon); "" for a blank text.
Text normalize_chat_time_ocr(TextView text);
bool is_time_text(TextView text);

// A file size ("29B", "1.2 MB"), or a text with a blank that ends in one.
bool is_file_size_token(TextView text);
// A file name with a known extension, or a long hexadecimal id.
bool looks_like_filename(TextView text);
// Drops one stray CJK character that OCR put before a file name.
Text strip_leading_ocr_garbage(TextView name);
// A piece of a file name or file card: a default-name word, an extension,
// a size, an icon letter.
bool looks_like_file_name_fragment(TextView text);
// The name may be searched for a nickname glued to it.
bool should_try_split_sender(TextView name);
// A media placeholder ("图片", "[视频]", "下载3", ...).
bool looks_media_name(TextView text);
bool is_common_short_reply(TextView text);
// The common short replies, longest first (equal lengths in the set's order).
const std::vector<Text>& common_short_replies_longest_first();

// A lone file-icon letter (P, X or W in either case), the text stripped.
bool is_ocr_icon_noise(TextView text);

// The text holds a known file extension or looks like a file name.
bool is_file_message_name(TextView name);

// An empty trimmed name, "[未知消息]", "图片" or "[图片]": no readable message.
bool is_placeholder_name(TextView name);

// A time of day or date (whole), also once its blanks are removed.
bool reads_as_time(const Text& text);

// A day or clock in any form the client draws on a centred time row: what
// `reads_as_time` accepts, and also a clock after a part of the day
// ("上午 9:05", "昨天 下午 3:40") or a date with its year ("2024年3月10日 08:00").
// The text alone makes no time row of the wider forms: the row's place on
// the screenshot decides.
bool reads_as_time_row_text(TextView text);

// A session row's time in any form the client writes at the right end of
// a title line: what `reads_as_time_row_text` accepts, and a date with its
// year written with slashes ("2024/3/10", "24/3/10").
bool reads_as_session_time(TextView text);

// A video's duration badge, the whole text stripped: minutes and seconds
// ("0:15", "00:15"); within an analysis also an hour long video's hours,
// minutes and seconds ("1:02:03"), which a clock time never shows.
// Within an analysis also with blanks round its colon, as the engine reads
// the badge's small digits now and then ("03: 15").
bool is_media_duration_text(TextView text);
// The text as `is_media_duration_text` judges it: stripped, and within an
// analysis without its blanks ("03: 15" -> "03:15").
Text media_duration_form(TextView text);
// The first duration of those forms inside `text` ("" when none): the
// hour form first, so that "1:02:03" is not cut to "1:02".
Text find_media_duration(TextView text);

}  // namespace kx::chatlens
