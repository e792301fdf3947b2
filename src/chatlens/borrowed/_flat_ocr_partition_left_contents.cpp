#include "chatlens/borrowed/_flat_ocr_partition_left_contents.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

std::pair<ContentRows, ImageTexts> flat_ocr_partition_left_contents(const std::optional<OcrBox>&, const ContentRows&,
                                                                    std::optional<double>) {
  not_built_yet("_flat_ocr_partition_left_contents");
}

}  // namespace kx::chatlens
