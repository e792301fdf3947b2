/*
 * Calls the OCR engine and turns its loosely typed answer into a list of rows, then into the text
 * and score of one row. A failed reading is nullopt, while an answer whose first part is no list
 * gives an empty list, so callers can tell the two apart. Standard exceptions thrown by the engine
 * end here and are not passed on.
 */
#include "chatlens/flat/reocr_engine.hpp"

#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/pysem/format.hpp"

namespace kx::chatlens {
namespace {

// The engine adapter reports a Python exception as "OCR engine failed: "
// followed by the exception's type and message.
constexpr std::string_view kEngineTypeError = "OCR engine failed: TypeError";

bool is_engine_type_error(const std::runtime_error& e) {
  return std::string_view(e.what()).substr(0, kEngineTypeError.size()) == kEngineTypeError;
}

}  // namespace

cv::Mat reversed_channels(const cv::Mat& image) {
  const int n = image.channels();
  // The Mat returned here shares its pixels with the argument; the path below allocates its own.
  if (image.empty() || n < 3) return image;
  cv::Mat out(image.size(), image.type());
  // Source and target channel in turn: three channels give 0,2, 1,1, 2,0, so the outer two swap
  // and the middle one stays.
  std::vector<int> pairs;
  for (int c = 0; c < n; ++c) {
    pairs.push_back(c);
    pairs.push_back(n - 1 - c);
  }
  cv::mixChannels(&image, 1, &out, 1, pairs.data(), static_cast<std::size_t>(n));
  return out;
}

std::optional<DynList> answer_rows(const Dyn& answer) {
  if (!answer.is_list() || answer.as_list().size() != 2) return std::nullopt;
  const Dyn& rows = answer.as_list()[0];
  if (rows.is_list()) return rows.as_list();
  return DynList{};
}

std::optional<DynList> read_rows_without_cls(OcrEngine& engine, const cv::Mat& image) {
  try {
    if (auto rows = answer_rows(engine.run_without_cls(image))) return rows;
  } catch (const std::runtime_error& e) {
    // A type error leaves the handler and reaches the plain call below; other failures are not
    // tried twice.
    if (!is_engine_type_error(e)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return read_rows(engine, image);
}

std::optional<DynList> read_rows(OcrEngine& engine, const cv::Mat& image) {
  try {
    return answer_rows(engine.run(image));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Text engine_row_text(const Dyn& row) {
  if (!row.is_list() || row.as_list().size() < 2) return Text();
  std::optional<Text> text = scalar_str(row.as_list()[1]);
  return text ? py::strip(py::replace_surrogates(*text)) : Text();
}

std::optional<double> engine_row_score(const Dyn& row) {
  if (!row.is_list() || row.as_list().size() < 3) return std::nullopt;
  const Dyn& s = row.as_list()[2];
  if (s.is_number()) return s.as_number();
  if (s.is_bool()) return s.as_bool() ? 1.0 : 0.0;
  return std::nullopt;
}

}  // namespace kx::chatlens
