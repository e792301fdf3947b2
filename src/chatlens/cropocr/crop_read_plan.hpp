// How the message-list analysis reads its crops, as KESTRIX_CROP_READS says
// (read when an analysis opens):
// - unset (or any other value): crops a pass knows beforehand are read side
//   by side (cropocr/crop_read_ahead.hpp), and a crop whose every mark the
//   page's rows read already is not read (cropocr/row_coverage.hpp);
// - "one-by-one": every read on the analysing thread, none left out by the
//   rows: a check that no result depends on reading side by side;
// - "every": one by one, and every crop the rules name is read: the
//   baseline the benchmarks measure against.
#pragma once

namespace kx::chatlens {

inline constexpr const char* kCropReadsVariable = "KESTRIX_CROP_READS";

struct CropReadPlan {
  bool side_by_side = true;
  bool rows_spare_reads = true;
};

CropReadPlan crop_read_plan_from_environment();

}  // namespace kx::chatlens
