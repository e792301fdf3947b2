// Picture and video blocks kept apart from OCR text: a media rect cut above
// a text bubble it swallowed, the OCR lines that belong to a block, lines
// inside a block that are the picture's own text, and items that OCR made
// from text inside a picture or video.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/pass_result.hpp"

namespace kx::chatlens {

// `rect` (local) with its bottom raised 3 px above the highest left-column
// message line in its lower part, when more than 48 px remain.
IRect trim_media_rect_before_text_ocr(IRect rect, const Boxes& boxes, int img_w);
// The lines of `hit` that belong to the media block `rect` (local).
Boxes ocr_boxes_to_mark_used_in_media(const Boxes& hit, IRect rect);
// The same given the screenshot: a line that sits on the picture's texture
// (`line_sits_on_texture`) is the picture's, wherever it lies in the block.
Boxes ocr_boxes_to_mark_used_in_shown_media(const Boxes& hit, IRect rect, const cv::Mat& bgr);
// `boxes` without the lines that sit on the texture of a media block (local
// rects) holding their centre: a picture's caption, a video's duration.
Boxes without_lines_on_media_texture(const Boxes& boxes, const std::vector<IRect>& media_rects, const cv::Mat& bgr);
// The line cluster lies inside a media block and is the picture's own text.
bool should_skip_ocr_inside_media(const Boxes& sub, TextView joined, const std::vector<IRect>& media_rects, int img_w);
// The same given the screenshot: a cluster whose lines all sit on the
// texture of the block holding it is the picture's text, however tall.
bool should_skip_ocr_inside_shown_media(const Boxes& sub, TextView joined, const std::vector<IRect>& media_rects,
                                        int img_w, const cv::Mat& bgr);
// The share of the inner rect's area inside the host, 0.0 to 1.0.
double rect_fraction_inside_host(FRect inner, FRect host);

PassResult remove_items_inside_media_pass(const Items& items);
Items remove_items_inside_media(const Items& items);
// With the screenshot, first: a picture or video over text items whose
// lines sit on a flat fill is a text bubble read as media; it goes and the
// items stay.  A media rect never swallows a bubble's text.
Items remove_items_inside_media(const Items& items, const cv::Mat& image_bgr, FPoint origin);

// `boxes` (local pixels) but the lines whose centre lies in a picture that
// holds its own print (told by its print, bubbles/block_classifier.hpp, or
// grown over the lines of print beside its block, lists/picture_lines.hpp):
// its lines are the picture's, never a message of their own.
Boxes without_lines_in_printed_pictures(const Boxes& boxes, const Items& items, IPoint origin);

// `boxes` (local pixels) but the lines whose centre lies on the frame of a
// video item off any message bubble's fill (its badge, a title card's
// print, a screen recording's print): a video's lines are its own, never a
// message.  All stay without a screenshot.
Boxes without_lines_on_video_frames(const Boxes& boxes, const Items& items, IPoint origin, const cv::Mat& bgr);

}  // namespace kx::chatlens
