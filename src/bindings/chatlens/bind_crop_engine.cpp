// `_get_crop_ocr_engine` and the module-state cache `_crop_ocr_engine`:
// None until first use, then the engine, or False once creating it failed.
#include "bindings/chatlens/bind_setup.hpp"
#include "chatlens/core/crop_engine.hpp"

namespace kx::bind::chatlens {
namespace {

constexpr const char* kCacheName = "_crop_ocr_engine";

pyb::object get_crop_ocr_engine(pyb::dict ns) {
  if (ns[kCacheName].is_none()) {
    try {
      pyb::object cls = pyb::module_::import("rapidocr_onnxruntime").attr("RapidOCR");
      ns[kCacheName] = cls();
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
    pyb::gil_scoped_acquire gil;
    pyb::object getter = pyb::reinterpret_borrow<pyb::dict>(ns_ref)["_get_crop_ocr_engine"];
    return load_engine(getter());
  });
}

}  // namespace kx::bind::chatlens
