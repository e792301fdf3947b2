// The analyser's records cross the boundary as the module's own dataclasses
// (`OcrBox`, `QuoteBarInfo`, `PseudoItem`): read field by field on the way
// in, built through the class on the way out.
#pragma once

#include <optional>

#include "bindings/common/casters.hpp"
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::bind::chatlens {

// Registers the record classes once the module's set-up has declared them.
void register_record_types(pyb::handle ocr_box, pyb::handle quote_bar, pyb::handle pseudo_item);

kx::chatlens::OcrBox load_ocr_box(pyb::handle obj);
pyb::object make_ocr_box(const kx::chatlens::OcrBox& box);
kx::chatlens::QuoteBarInfo load_quote_bar(pyb::handle obj);
pyb::object make_quote_bar(const kx::chatlens::QuoteBarInfo& bar);
kx::chatlens::PseudoItem load_pseudo_item(pyb::handle obj);
pyb::object make_pseudo_item(const kx::chatlens::PseudoItem& item);

// A rect argument: four whole numbers as they are (nullopt when any is not
// an integer), or four real numbers; anything else raises TypeError, and a
// value that is not finite ValueError, naming `what`.
std::optional<IRect> whole_rect(pyb::handle rect);
FRect real_rect(pyb::handle rect, const char* what);

// An engine object called through Python; None gives nullptr.
kx::chatlens::OcrEnginePtr load_engine(pyb::handle obj);
pyb::object engine_object(const kx::chatlens::OcrEnginePtr& engine);

}  // namespace kx::bind::chatlens

namespace pybind11::detail {

#define KX_RECORD_CASTER(Type, PyName, load_fn, make_fn)                      \
  template <>                                                                \
  struct type_caster<Type> {                                                 \
    PYBIND11_TYPE_CASTER(Type, const_name(PyName));                          \
    bool load(handle src, bool) {                                            \
      if (!src || src.is_none()) return false;                               \
      value = kx::bind::chatlens::load_fn(src);                              \
      return true;                                                           \
    }                                                                        \
    static handle cast(const Type& v, return_value_policy, handle) {         \
      return kx::bind::chatlens::make_fn(v).release();                       \
    }                                                                        \
  };

KX_RECORD_CASTER(kx::chatlens::OcrBox, "OcrBox", load_ocr_box, make_ocr_box)
KX_RECORD_CASTER(kx::chatlens::QuoteBarInfo, "QuoteBarInfo", load_quote_bar, make_quote_bar)
KX_RECORD_CASTER(kx::chatlens::PseudoItem, "PseudoItem", load_pseudo_item, make_pseudo_item)
#undef KX_RECORD_CASTER

template <>
struct type_caster<kx::chatlens::OcrEnginePtr> {
  PYBIND11_TYPE_CASTER(kx::chatlens::OcrEnginePtr, const_name("Any | None"));
  bool load(handle src, bool) {
    value = kx::bind::chatlens::load_engine(src);
    return true;
  }
  static handle cast(const kx::chatlens::OcrEnginePtr& e, return_value_policy, handle) {
    return kx::bind::chatlens::engine_object(e).release();
  }
};

}  // namespace pybind11::detail
