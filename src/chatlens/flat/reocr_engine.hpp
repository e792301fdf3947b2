// How the flat tree's re-reading passes call the OCR engine and read its
// rows: the screenshot's channels reversed for the engine, the call without
// the direction classifier (repeated plainly when the engine refuses the
// option), and the texts and scores of the rows it answers.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A new array with the channel axis reversed (BGR <-> RGB) when the image
// has three or more channels; otherwise the image itself.
cv::Mat reversed_channels(const cv::Mat& image);

// The rows of one engine answer (rows, elapsed); nullopt when the answer is
// not a pair.  Rows that are None come back as an empty list.
std::optional<DynList> answer_rows(const Dyn& answer);

// engine(image, use_cls=False); an engine that refuses the option with a
// type error, or whose answer is not a pair, is called again as
// engine(image).  nullopt when the reading failed.
std::optional<DynList> read_rows_without_cls(OcrEngine& engine, const cv::Mat& image);

// engine(image), plainly; nullopt when it raised or its answer is not a pair.
std::optional<DynList> read_rows(OcrEngine& engine, const cv::Mat& image);

// str() of a row's text element, stripped; "" for a row without one (None,
// a short row, a container).
Text engine_row_text(const Dyn& row);
// The row's score as a float, when it has a third element that is a number.
std::optional<double> engine_row_score(const Dyn& row);

}  // namespace kx::chatlens
