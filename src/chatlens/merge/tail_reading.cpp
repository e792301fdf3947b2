#include "chatlens/merge/tail_reading.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "chatlens/core/crop_engine.hpp"
#include "chatlens/quotes/neighbours.hpp"

namespace kx::chatlens {
namespace {

// Passes every call on to the engine and remembers whether it was called
// and whether a call failed (the crop reader swallows engine errors).
class WatchedEngine final : public OcrEngine {
 public:
  explicit WatchedEngine(OcrEnginePtr inner) : inner_(std::move(inner)) {}

  Dyn run(const cv::Mat& image) override { return watch([&] { return inner_->run(image); }); }
  Dyn run_without_cls(const cv::Mat& image) override { return watch([&] { return inner_->run_without_cls(image); }); }

  bool gave_reading() const { return called_ && !failed_; }

 private:
  template <class F>
  Dyn watch(F&& call) {
    called_ = true;
    try {
      return call();
    } catch (...) {
      failed_ = true;
      throw;
    }
  }

  OcrEnginePtr inner_;
  bool called_ = false;
  bool failed_ = false;
};

std::optional<py::Text> text_of_lines(const Boxes& boxes, IRect local, LineSource source) {
  if (boxes.empty()) return std::nullopt;
  Boxes lines = ocr_inside_bubble_core(boxes, local);
  if (lines.empty() && source == LineSource::kCoreThenPadded) lines = boxes_in_rect(boxes, local, 6, 8);
  if (lines.empty()) return std::nullopt;
  return py::strip(join_cluster_text(lines));
}

}  // namespace

TailReading read_tail_text(const Boxes& boxes, IRect local, LineSource source, const cv::Mat& bgr,
                           const OcrEnginePtr& ocr_engine) {
  if (std::optional<py::Text> text = text_of_lines(boxes, local, source); text && !text->empty())
    return {true, std::move(*text)};
  if (bgr.empty()) return {};
  OcrEnginePtr engine = ocr_engine ? ocr_engine : crop_ocr_engine();
  if (!engine) return {};
  auto watched = std::make_shared<WatchedEngine>(std::move(engine));
  py::Text text = py::strip(ocr_crop_text(bgr, local, std::nullopt, watched));
  if (!watched->gave_reading()) return {};
  return {true, std::move(text)};
}

}  // namespace kx::chatlens
