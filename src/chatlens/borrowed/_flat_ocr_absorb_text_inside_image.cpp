#include "chatlens/borrowed/_flat_ocr_absorb_text_inside_image.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

std::pair<ContentRows, ImageTexts> flat_ocr_absorb_text_inside_image(const ContentRows&, const ImageTexts&,
                                                                     const std::optional<OcrBox>&, double) {
  not_built_yet("_flat_ocr_absorb_text_inside_image");
}

}  // namespace kx::chatlens
