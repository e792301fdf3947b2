#include "chatlens/borrowed/_flat_ocr_merge_content_rows.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

// Only the empty segment is answered here; every other call fails loudly.
ContentRows flat_ocr_merge_content_rows(const ContentRows& rows) {
  if (rows.empty()) return {};
  not_built_yet("_flat_ocr_merge_content_rows");
}

}  // namespace kx::chatlens
