// What OCR does to file cards and pictures: a file's size read as a row of
// its own joins the file-name row just above it, and placeholder words
// ("图片", "视频 0:15") read inside a thumbnail are dropped.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_file_size_only_items(const Items& items);
Items prune_pseudo_media_text_duplicates(const Items& items);

}  // namespace kx::chatlens
