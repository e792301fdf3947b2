// The analyser's records: one OCR line, one quote bar, one tree item.
// Plain C++ values; the binding converts them from and to the module's
// Python dataclasses once per call.
#pragma once

#include <string>
#include <vector>

#include "common/dyn.hpp"
#include "common/geom.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

using py::Text;
using py::TextView;

// One OCR text line, in screenshot-local pixels.
struct OcrBox {
  Text text;
  double score = 0.0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;

  double cx() const { return (x1 + x2) * 0.5; }
  double cy() const { return (y1 + y2) * 0.5; }
  double w() const { const double d = x2 - x1; return d > 0.0 ? d : 0.0; }
  double h() const { const double d = y2 - y1; return d > 0.0 ? d : 0.0; }
  friend bool operator==(const OcrBox&, const OcrBox&) = default;
  // The same box on the screen, whatever was read in it.
  bool same_place(const OcrBox& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// The grey bar at the left of a quote reply's quoted part.
struct QuoteBarInfo {
  int bar_x_local = 0;
  int quote_y2_local = 0;
  double score = 0.0;
  friend bool operator==(const QuoteBarInfo&, const QuoteBarInfo&) = default;
};

// One item of the pseudo control tree; `rect` is in screen pixels.
struct PseudoItem {
  Text name;
  Text class_name;
  Text aid;
  Text side;
  IRect rect{0, 0, 0, 0};
  bool selected = false;
  Text kind;
  DynMap extras;
  friend bool operator==(const PseudoItem&, const PseudoItem&) = default;
};

using Boxes = std::vector<OcrBox>;
using Items = std::vector<PseudoItem>;

}  // namespace kx::chatlens
