// The flat tree's line records: a content row (box, text, role) and a
// picture text (box, text), as the line walk collects them.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using ContentRow = std::tuple<OcrBox, py::Text, py::Text>;
using ContentRows = std::vector<ContentRow>;
using ImageText = std::pair<OcrBox, py::Text>;
using ImageTexts = std::vector<ImageText>;

}  // namespace kx::chatlens
