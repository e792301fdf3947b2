#include "chatlens/cropocr/crop_ocr.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/crop_engine.hpp"
#include "chatlens/core/crop_read_notes.hpp"
#include "chatlens/cropocr/crop_read_ahead.hpp"
#include "chatlens/cropocr/short_reply_fix.hpp"
#include "chatlens/setup/ocr_fixes.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/format.hpp"
#include "chatlens/core/crop_bounds.hpp"
#include "common/coordinates.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinCropSide = 8;            // px: smaller crops are not read
constexpr int kTinyCropSide = 28;          // px: longest side read at least 4.5 times
constexpr double kTinyCropScale = 4.5;
constexpr int kSmallCropSide = 40;         // px: longest side read at least 3.5 times
constexpr double kSmallCropScale = 3.5;
constexpr double kRetryScale = 4.5;        // the second reading of a misread reply
constexpr double kCropEdgeSlack = 1.5;     // px: a row box this near the crop's edge runs into it

// The crop as the engine sees it, and where it came from.
struct PreparedCrop {
  OcrEnginePtr engine;
  cv::Mat crop;  // a view into the screenshot, not yet enlarged
  int x0 = 0, y0 = 0;
  int width = 0, height = 0;
};

// No image, no engine, or a clipped crop under 8 px: nothing to read.
std::optional<PreparedCrop> cut_crop(const cv::Mat& bgr, IRect rect, std::optional<double> scale,
                                     const OcrEnginePtr& given) {
  if (scale && !(*scale > 0.0)) throw std::invalid_argument("scale must be a positive number");
  if (bgr.empty()) return std::nullopt;
  OcrEnginePtr engine = given ? given : crop_ocr_engine();
  if (!engine) return std::nullopt;
  const int x1 = std::max(0, rect.x1), y1 = std::max(0, rect.y1);
  const int x2 = std::min(bgr.cols, rect.x2), y2 = std::min(bgr.rows, rect.y2);
  const int cw = x2 - x1, ch = y2 - y1;
  if (cw < kMinCropSide || ch < kMinCropSide) return std::nullopt;
  return PreparedCrop{std::move(engine), bgr(cv::Rect(x1, y1, cw, ch)), x1, y1, cw, ch};
}

// Small text crops are enlarged more, so one glyph gets enough pixels.
double text_crop_scale(int width, int height) {
  const int longest = std::max(width, height);
  double s = k::SHORT_BUBBLE_OCR_SCALE;
  if (longest <= kTinyCropSide) return std::max(s, kTinyCropScale);
  if (longest <= kSmallCropSide) return std::max(s, kSmallCropScale);
  return s;
}

// The crop with its channel order reversed (blue-green-red becomes
// red-green-blue) when it has three or more channels, then enlarged: the
// only pixels copied.  Reversing before enlarging touches fewer pixels and
// gives the same array, since the interpolation works per channel.
cv::Mat engine_input(const cv::Mat& crop, double scale) {
  const int n = crop.channels();
  cv::Mat source = crop;
  if (n >= 3) {
    source = cv::Mat(crop.size(), crop.type());  // a new buffer: never write into the screenshot
    std::vector<int> pairs;
    for (int c = 0; c < n; ++c) {
      pairs.push_back(c);
      pairs.push_back(n - 1 - c);
    }
    cv::mixChannels(&crop, 1, &source, 1, pairs.data(), static_cast<std::size_t>(n));
  }
  cv::Mat enlarged;
  cv::resize(source, enlarged, cv::Size(), scale, scale, cv::INTER_CUBIC);
  return enlarged;
}

// What the engine answered for one input: its rows (nullopt when the reading
// failed or found nothing), and false in `answered` when the engine raised.
struct EngineRows {
  std::optional<DynList> rows;
  bool answered = true;
};

EngineRows rows_of(const Dyn& result) {
  if (!result.is_list() || result.as_list().size() != 2) return {};
  const Dyn& rows = result.as_list()[0];
  if (!rows.is_list() || rows.as_list().empty()) return {};
  return {rows.as_list(), true};
}

// The engine's whole answer for the crop enlarged `scale` times, as a worker
// of the read-ahead reads it; what the engine raises passes on.
Dyn engine_answer(const PreparedCrop& prepared, double scale) {
  return prepared.engine->run(engine_input(prepared.crop, scale));
}

// The engine's input is fixed by the crop's region, the enlargement and the
// engine, so within one analysis the text and the box readers of a region
// share one run of the engine.  The enlargement is keyed exactly (hex float).
std::string rows_question(const PreparedCrop& prepared, double scale) {
  char exact_scale[40];
  std::snprintf(exact_scale, sizeof exact_scale, "%a", scale);
  return std::string("engine rows@") + exact_scale + "@" +
         std::to_string(reinterpret_cast<std::uintptr_t>(prepared.engine->identity()));
}

// What a read-ahead knows the read by: its question and the crop's region.
std::string read_ahead_key(const std::string& question, const AnalysisScope& scope, const cv::Mat& crop) {
  const auto [offset, rows, cols, type] = scope.region_of(crop);
  return question + "#" + std::to_string(offset) + "," + std::to_string(rows) + "," + std::to_string(cols) + "," +
         std::to_string(type);
}

// The answer a read-ahead made for this read, if any; the trace shows the
// time spent waiting for it.
std::optional<Dyn> answer_read_ahead(const std::string& question, const PreparedCrop& prepared) {
  CropReadAhead* ahead = CropReadAhead::current();
  const AnalysisScope* scope = ahead ? AnalysisScope::covering(prepared.crop) : nullptr;
  if (!scope) return std::nullopt;
  const std::string key = read_ahead_key(question, *scope, prepared.crop);
  if (!ahead->holds(key)) return std::nullopt;
  const auto started = CropReadClock::now();
  std::optional<Dyn> answer = ahead->take(key);
  if (CropReadNotes* notes = open_crop_read_notes(); answer && notes)
    notes->push_back({prepared.width, prepared.height, 0, 0, crop_ms_since(started), /*read_ahead=*/true});
  return answer;
}

EngineRows run_engine(const PreparedCrop& prepared, double scale, const std::string& question) {
  if (std::optional<Dyn> ahead = answer_read_ahead(question, prepared)) return rows_of(*ahead);
  cv::Mat input = engine_input(prepared.crop, scale);  // a bad scale reaches the caller
  Dyn result;
  try {
    const CropReadTimer timer(prepared.width, prepared.height, input.cols, input.rows);
    result = prepared.engine->run(input);
  } catch (const std::exception&) {
    return {std::nullopt, false};
  }
  return rows_of(result);
}

std::optional<DynList> read_rows(const PreparedCrop& prepared, double scale, bool& answered) {
  const std::string question = rows_question(prepared, scale);
  const EngineRows read = detect_once<EngineRows>(question.c_str(), prepared.crop,
                                                  [&] { return run_engine(prepared, scale, question); });
  answered = answered && read.answered;
  return read.rows;
}

// The row's text, trimmed; empty for a row without one.
Text row_text(const Dyn& row) {
  if (!row.is_list() || row.as_list().size() < 2) return Text();
  std::optional<Text> text = scalar_str(row.as_list()[1]);
  return text ? py::strip(py::replace_surrogates(*text)) : Text();
}

Text join_row_texts(const DynList& rows) {
  std::vector<Text> parts;
  for (const Dyn& row : rows) {
    Text t = row_text(row);
    if (!t.empty()) parts.push_back(std::move(t));
  }
  return py::strip(py::join(U" ", parts));
}

bool is_number_like(const Dyn& v) { return v.is_number() || v.is_bool(); }
double number_of(const Dyn& v) { return v.is_bool() ? (v.as_bool() ? 1.0 : 0.0) : v.as_number(); }

// One engine row as a box in screenshot pixels; nullopt for a row to skip
// (no text, or a point that is no usable coordinate pair).
std::optional<OcrBox> row_box(const Dyn& row, double inv_scale, int x0, int y0) {
  if (!row.is_list() || row.as_list().size() < 2) return std::nullopt;
  const DynList& cells = row.as_list();
  Text text = row_text(row);
  if (text.empty()) return std::nullopt;
  const double score = cells.size() >= 3 && is_number_like(cells[2]) ? number_of(cells[2]) : 0.0;
  if (!cells[0].is_list() || cells[0].as_list().empty()) return std::nullopt;
  double lo_x = std::numeric_limits<double>::infinity(), lo_y = lo_x;
  double hi_x = -lo_x, hi_y = -lo_x;
  for (const Dyn& point : cells[0].as_list()) {
    if (!point.is_list() || point.as_list().size() < 2) return std::nullopt;
    const Dyn& px = point.as_list()[0];
    const Dyn& py_ = point.as_list()[1];
    if (!is_number_like(px) || !is_number_like(py_)) return std::nullopt;
    if (!usable_coordinate(number_of(px)) || !usable_coordinate(number_of(py_))) return std::nullopt;
    const double x = number_of(px) * inv_scale + x0;
    const double y = number_of(py_) * inv_scale + y0;
    lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
    lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
  }
  return OcrBox{std::move(text), score, lo_x, lo_y, hi_x, hi_y};
}

// The enlargement each reader gives a crop: `scale` when given, else the
// text reader's by the crop's size and the box reader's 2.0 times; bounded.
double text_enlargement(const PreparedCrop& prepared, std::optional<double> scale) {
  return bounded_enlargement(scale ? *scale : text_crop_scale(prepared.width, prepared.height), prepared.width,
                             prepared.height);
}

double boxes_enlargement(const PreparedCrop& prepared, std::optional<double> scale) {
  return bounded_enlargement(scale ? *scale : k::SHORT_BUBBLE_OCR_SCALE, prepared.width, prepared.height);
}

// A one-character reading that is a known misreading of a short reply.
bool is_misread_reply(const Text& text) {
  return text.size() == 1 && k::SHORT_REPLY_OCR_FIX.contains(text) && !k::VALID_SHORT_REPLY.contains(text);
}

// What one analysis remembers of a crop: a question names the reader, the
// scale and the engine; the crop's place in the screenshot is the region.
std::string crop_question(const char* reader, std::optional<double> scale, const OcrEnginePtr& engine) {
  return std::string(reader) + "@" + (scale ? std::to_string(*scale) : std::string("default")) + "@" +
         std::to_string(reinterpret_cast<std::uintptr_t>(engine->identity()));
}

// A reading asked for once more within an analysis answers from its memory.
template <class Result, class Read>
Result read_once(const char* reader, const PreparedCrop& prepared, std::optional<double> scale, Read&& read) {
  return detect_once<Result>(crop_question(reader, scale, prepared.engine).c_str(), prepared.crop,
                             std::forward<Read>(read));
}

// The rows less those the crop's top or bottom edge cuts: a row whose box
// runs into that edge and is clearly lower than the crop's other rows shows
// only part of its glyphs, the line going on past the crop (past the view's
// edge, or a neighbour's line, such as the nickname over a bubble, that the
// crop's margin reaches into).  What it reads is a guess no reader of the
// screen would make.  A crop of one row keeps it.
DynList rows_whole_in_crop(const DynList& rows, const PreparedCrop& prepared, double enlargement) {
  const double top = prepared.y0, bottom = prepared.y0 + prepared.height;
  std::vector<std::optional<OcrBox>> boxes;
  double tallest = 0.0;
  for (const Dyn& row : rows) {
    boxes.push_back(row_box(row, 1.0 / enlargement, prepared.x0, prepared.y0));
    if (boxes.back()) tallest = std::max(tallest, boxes.back()->y2 - boxes.back()->y1);
  }
  DynList whole;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::optional<OcrBox>& box = boxes[i];
    const bool at_edge =
        box && (box->y1 <= top + kCropEdgeSlack || box->y2 >= bottom - kCropEdgeSlack);
    if (!(at_edge && box->y2 - box->y1 < kCutRowHeightShare * tallest)) whole.push_back(rows[i]);
  }
  return whole;
}

CropReading read_text(const cv::Mat& bgr, IRect rect, std::optional<double> scale, const OcrEnginePtr& ocr_engine) {
  std::optional<PreparedCrop> prepared = cut_crop(bgr, rect, scale, ocr_engine);
  if (!prepared) return {};
  return read_once<CropReading>("text", *prepared, scale, [&] {
    CropReading reading{Text(), true};
    const double enlargement = text_enlargement(*prepared, scale);
    std::optional<DynList> rows = read_rows(*prepared, enlargement, reading.answered);
    if (!rows) return reading;
    Text text = join_row_texts(rows_whole_in_crop(*rows, *prepared, enlargement));
    if (!scale && is_misread_reply(text)) {
      const double retry = bounded_enlargement(kRetryScale, prepared->width, prepared->height, kRereadInputBound);
      CropReading second = read_text(bgr, rect, retry, ocr_engine);
      reading.answered = reading.answered && second.answered;
      second.text = py::strip(second.text);
      if (k::VALID_SHORT_REPLY.contains(second.text)) {
        reading.text = std::move(second.text);
        return reading;
      }
    }
    reading.text = text.size() == 1 ? normalize_short_reply_ocr(text) : std::move(text);
    return reading;
  });
}

// Hands one read over to the analysis' read-ahead unless it is known.
void read_ahead(CropReadAhead& ahead, AnalysisScope& scope, const PreparedCrop& prepared, double scale) {
  const std::string question = rows_question(prepared, scale);
  if (scope.find<EngineRows>(question, scope.region_of(prepared.crop))) return;
  ahead.queue(read_ahead_key(question, scope, prepared.crop),
              [prepared, scale] { return engine_answer(prepared, scale); });
}

}  // namespace

void read_crops_ahead(const cv::Mat& bgr, const std::vector<IRect>& rects, std::optional<double> scale,
                      const OcrEnginePtr& ocr_engine, CropReader reader) {
  CropReadAhead* ahead = CropReadAhead::current();
  AnalysisScope* scope = ahead ? AnalysisScope::covering(bgr) : nullptr;
  if (!scope || (scale && !(*scale > 0.0))) return;
  bool first = true;
  for (const IRect& rect : rects) {
    std::optional<PreparedCrop> prepared = cut_crop(bgr, rect, scale, ocr_engine);
    if (!prepared) continue;
    if (std::exchange(first, false)) continue;  // the caller reads it while the workers read on
    const double s = reader == CropReader::text ? text_enlargement(*prepared, scale) : boxes_enlargement(*prepared, scale);
    read_ahead(*ahead, *scope, *prepared, s);
  }
}

Text ocr_crop_text(const cv::Mat& bgr, IRect rect, std::optional<double> scale, OcrEnginePtr ocr_engine) {
  return read_text(bgr, rect, scale, ocr_engine).text;
}

CropReading ocr_crop_reading(const cv::Mat& bgr, IRect rect, std::optional<double> scale,
                             const OcrEnginePtr& ocr_engine) {
  return read_text(bgr, rect, scale, ocr_engine);
}

Boxes ocr_crop_boxes(const cv::Mat& bgr, IRect rect, std::optional<double> scale, OcrEnginePtr ocr_engine) {
  std::optional<PreparedCrop> prepared = cut_crop(bgr, rect, scale, ocr_engine);
  if (!prepared) return {};
  return read_once<Boxes>("boxes", *prepared, scale, [&] {
    const double s = boxes_enlargement(*prepared, scale);
    bool answered = true;
    std::optional<DynList> rows = read_rows(*prepared, s, answered);
    if (!rows) return Boxes();
    const double inv_scale = 1.0 / s;
    Boxes boxes;
    for (const Dyn& row : *rows) {
      if (auto box = row_box(row, inv_scale, prepared->x0, prepared->y0)) boxes.push_back(std::move(*box));
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](const OcrBox& a, const OcrBox& b) {
      return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
    });
    return boxes;
  });
}

}  // namespace kx::chatlens
