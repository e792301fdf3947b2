// `_get_crop_ocr_engine` and the module-state cache `_crop_ocr_engine`:
// None until first use, then the engine, or False once creating it failed.
#include <algorithm>
#include <thread>

#include "bindings/common/gil.hpp"
#include "bindings/chatlens/bind_setup.hpp"
#include "chatlens/core/crop_engine.hpp"

namespace kx::bind::chatlens {
namespace {

constexpr const char* kCacheName = "_crop_ocr_engine";

// A crop is small: the detector works at the crop's own size, capped by its
// longer side, instead of blowing the shorter side up to page size (a 52 x
// 108 crop would become 736 x 1528). Such small inputs run fastest on half
// the cores, two to four of them: more threads cost more in hand-over than
// they save. The recogniser reads one line at a time, so a short line is
// not padded to the width of the longest line of its batch. Text in a chat
// screenshot stands upright, so the angle classifier is left out unless a
// call asks for it: the readings stay the same and come about a sixth sooner.
constexpr const char* kCropLimitType = "max";
constexpr int kCropLimitSide = 960;
constexpr unsigned kCropEngineMinThreads = 2;
constexpr unsigned kCropEngineMaxThreads = 4;
constexpr int kCropRecBatch = 1;
constexpr bool kCropUsesAngleClassifier = false;

unsigned crop_engine_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  return std::min(cores, std::clamp(cores / 2, kCropEngineMinThreads, kCropEngineMaxThreads));
}

// An engine class that refuses the crop options (a type error) is created
// with none.
pyb::object new_crop_engine() {
  pyb::object cls = pyb::module_::import("rapidocr_onnxruntime").attr("RapidOCR");
  const unsigned threads = crop_engine_threads();
  try {
    return cls(pyb::arg("det_limit_type") = kCropLimitType, pyb::arg("det_limit_side_len") = kCropLimitSide,
               pyb::arg("intra_op_num_threads") = threads, pyb::arg("inter_op_num_threads") = 1,
               pyb::arg("rec_batch_num") = kCropRecBatch, pyb::arg("use_cls") = kCropUsesAngleClassifier);
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_TypeError)) throw;
  }
  return cls();
}

pyb::object get_crop_ocr_engine(pyb::dict ns) {
  if (ns[kCacheName].is_none()) {
    try {
      ns[kCacheName] = new_crop_engine();
    } catch (pyb::error_already_set& e) {
      if (!e.matches(PyExc_Exception)) throw;
      ns[kCacheName] = pyb::bool_(false);
    }
  }
  pyb::object cached = ns[kCacheName];
  if (cached.ptr() == Py_False) return pyb::none();
  return cached;
}

}  // namespace

void bind_crop_engine(ImplTable& t, pyb::dict ns) {
  t.def("_get_crop_ocr_engine", [ns]() { return get_crop_ocr_engine(ns); });
  // The analyser asks through the module's own function, so a host that
  // rebinds it (or the cache) is honoured.
  // The provider outlives the interpreter's objects, so it keeps a plain
  // (deliberately never released) reference to the namespace.
  PyObject* ns_ref = ns.inc_ref().ptr();
  kx::chatlens::set_crop_engine_provider([ns_ref]() -> kx::chatlens::OcrEnginePtr {
    kx::bind::GilAcquire gil;
    pyb::object getter = pyb::reinterpret_borrow<pyb::dict>(ns_ref)["_get_crop_ocr_engine"];
    return load_engine(getter());
  });
}

}  // namespace kx::bind::chatlens
