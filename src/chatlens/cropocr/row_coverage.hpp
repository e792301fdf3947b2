// Whether a crop read could tell more than the page's OCR rows told already.
// A pass that re-reads a region to complete a text gains nothing from the
// read when every mark in the region lies in a row the page engine read
// with a high score and the text in hand holds each of those rows' texts:
// the crop would read the same lines again.  Such a read is left out.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// A row scored at least this was read right: a crop of it reads the same.
inline constexpr double kCoveringRowScore = 0.9;

// True when every ink pixel of the local rect `crop` of `bgr` (a pixel whose
// grey level stands out from the region's fill) lies within a row of `rows`
// (local pixels) scored at least kCoveringRowScore whose text `text` holds
// (blanks aside), or within a row the crop's top or bottom edge cuts, which
// the crop's text reading leaves out (cropocr/crop_ocr.hpp).  False for a
// crop with nothing to read, and whenever a mark lies outside such rows: the
// crop is read then.
bool rows_cover_crop(const cv::Mat& bgr, IRect crop, const Boxes& rows, TextView text);

// The same where each row's text must be held by an item of `items` (screen
// pixels, `origin` the screenshot's screen position) that reaches over the
// row's centre: a region that spans several items, each already read.  Marks
// on `tiles` (local pixels: avatar tiles, whose lines the caller drops from
// its reading) need no row.
bool rows_cover_crop(const cv::Mat& bgr, IRect crop, const Boxes& rows, const Items& items, IPoint origin,
                     const std::vector<IRect>& tiles = {});

}  // namespace kx::chatlens
