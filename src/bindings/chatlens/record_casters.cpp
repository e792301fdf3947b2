/*
 * Carries records between Python and C++ field by field. The load functions read attributes
 * through helpers that refuse an unusable value by naming its record and field, and the make
 * functions call the Python classes that register_record_types stored in one process-wide set, so
 * registration must come before the first make call. An OCR engine crosses over as an adapter that
 * holds the Python object. Apart from that adapter's calls and destructor, which take the
 * interpreter lock themselves, the code here expects its caller to hold it.
 */
#include "bindings/chatlens/record_casters.hpp"
#include "bindings/common/gil.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "bindings/common/checked_call.hpp"

namespace kx::bind::chatlens {
namespace kc = kx::chatlens;
namespace {

// The pointers stay null until registration, which is what call_type tests before it calls one.
struct RecordTypes {
  PyObject* ocr_box = nullptr;
  PyObject* quote_bar = nullptr;
  PyObject* pseudo_item = nullptr;
};

RecordTypes& types() {
  static RecordTypes t;  // strong references kept for the life of the process
  return t;
}

std::string type_name(pyb::handle value) {
  return pyb::str(pyb::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// For an object of class PseudoItem and the name "rect" this gives "PseudoItem.rect", the prefix
// of the refusal messages.
std::string field_of(pyb::handle obj, const char* name) { return type_name(obj) + "." + name; }

// A field of a record; an object without it is no record of that kind.
pyb::object attr(pyb::handle obj, const char* name) {
  PyObject* v = PyObject_GetAttrString(obj.ptr(), name);
  if (v) return pyb::reinterpret_steal<pyb::object>(v);
  // Only a missing attribute turns into a refusal; an error of another kind raised by a property
  // goes on to the caller unchanged. The pending AttributeError is cleared because the C++
  // exception takes its place.
  if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw pyb::error_already_set();
  PyErr_Clear();
  throw Refused(pyb::reinterpret_borrow<pyb::object>(obj),
                "a record with a field '" + std::string(name) + "' is needed, not " + type_name(obj));
}

// A record field that cannot be used: refused naming the field and the
// record that holds it.
[[noreturn]] void refuse_field(pyb::handle obj, const char* name, const std::string& needs, pyb::handle value,
                               bool value_error = false) {
  throw Refused(pyb::reinterpret_borrow<pyb::object>(obj),
                field_of(obj, name) + " must be " + needs + ", not " + pyb::repr(value).cast<std::string>(),
                value_error);
}

double real_attr(pyb::handle obj, const char* name) {
  pyb::object v = attr(obj, name);
  const double d = PyFloat_AsDouble(v.ptr());
  // PyFloat_AsDouble returns -1.0 both for a failure and for a genuine -1.0, so the pending error
  // decides: a score of -1.0 is returned as it is, while a str is refused. NaN and infinities are
  // not filtered here.
  if (d == -1.0 && PyErr_Occurred()) {
    // Errors outside Exception, such as KeyboardInterrupt, must not be turned into a complaint
    // about the field.
    if (!PyErr_ExceptionMatches(PyExc_Exception)) throw pyb::error_already_set();
    PyErr_Clear();
    refuse_field(obj, name, "a real number", v);
  }
  return d;
}

// A field of type T (int, a rect), converted as the binding converts T.
template <class T>
T typed_attr(pyb::handle obj, const char* name, const char* needs) {
  pyb::object v = attr(obj, name);
  pyb::detail::make_caster<T> c;
  if (!c.load(v, true)) {
    // An error left pending by the failed conversion has to go first, since refuse_field runs more
    // Python code to build its message.
    PyErr_Clear();
    refuse_field(obj, name, needs, v);
  }
  return pyb::detail::cast_op<T>(std::move(c));
}

constexpr const char* kNeedsInt = "an integer within 32 bits";
constexpr const char* kNeedsRect = "four numbers (left, top, right, bottom), finite and within 32 bits";

// An item's rect: four real numbers, each truncated toward zero to a whole
// pixel as the binding's rect conversion does (read_coordinate).  A
// non-number is a TypeError, a number that is no usable coordinate (NaN, an
// infinity, beyond 32 bits) a ValueError, both naming the field.
IRect rect_attr(pyb::handle obj, const char* name) {
  pyb::object v = attr(obj, name);
  pyb::detail::make_caster<IRect> c;
  bool loaded = false;
  try {
    loaded = c.load(v, true);
  } catch (const pyb::value_error&) {
    refuse_field(obj, name, kNeedsRect, v, true);
  }
  if (!loaded) {
    PyErr_Clear();
    refuse_field(obj, name, kNeedsRect, v);
  }
  return pyb::detail::cast_op<IRect>(std::move(c));
}

// A text field; None reads as the empty text, as the analyser's rules take it.
py::Text text_attr(pyb::handle obj, const char* name) {
  pyb::object v = attr(obj, name);
  if (v.is_none()) return {};
  // The type is tested instead of converting, so a number or bytes object is refused and never
  // becomes its printed form.
  if (!PyUnicode_Check(v.ptr())) refuse_field(obj, name, "str or None", v);
  return v.cast<py::Text>();
}

// The arguments are passed by position, so each make function must list them in the order the
// Python class takes them.
pyb::object call_type(PyObject* type, const char* what, pyb::tuple args) {
  if (!type) throw std::logic_error(std::string(what) + " used before the module set-up declared it");
  return pyb::reinterpret_borrow<pyb::object>(type)(*args);
}

// Adapter: the analyser calls the host's engine object through Python.
class PyOcrEngine final : public kc::OcrEngine {
 public:
  explicit PyOcrEngine(pyb::object engine) : engine_(std::move(engine)) {}
  ~PyOcrEngine() override {
    // The last owner may let go on a thread without the interpreter lock, as build_pseudo_tree
    // analyses with it released. The reference is dropped inside this body because the member's
    // own destructor runs after `gil` has ended, and by then it holds nothing to release.
    kx::bind::GilAcquire gil;
    engine_ = pyb::object();
  }
  Dyn run(const cv::Mat& image) override { return call(image, false); }
  Dyn run_without_cls(const cv::Mat& image) override { return call(image, true); }
  const pyb::object& object() const { return engine_; }
  // The address of the Python object, not of the adapter: load_engine makes a new adapter at each
  // call, and two around the same engine still give the same identity.
  const void* identity() const override { return engine_.ptr(); }

 private:
  Dyn call(const cv::Mat& image, bool without_cls) {
    // Held across building the array, calling the engine and converting its answer, all of which
    // touch Python objects.
    kx::bind::GilAcquire gil;
    try {
      pyb::object arr = from_mat(image);
      // A plain run leaves `use_cls` out altogether, so the engine's own default applies and an
      // engine without that parameter still works.
      pyb::object result = without_cls ? engine_(arr, pyb::arg("use_cls") = false) : engine_(arr);
      return to_dyn(result);
    } catch (pyb::error_already_set& e) {
      if (!e.matches(PyExc_Exception)) throw;  // interrupts and exits pass on
      // The core sees an ordinary C++ exception carrying the Python message; the Python error type
      // does not survive.
      throw std::runtime_error(std::string("OCR engine failed: ") + e.what());
    }
  }
  pyb::object engine_;
};

}  // namespace

std::optional<IRect> whole_rect(pyb::handle rect) {
  pyb::detail::make_caster<IRect> whole;
  // The `false` asks the caster not to convert, where rect_attr passes `true`; a rect it declines
  // is reported as nullopt and not as an error.
  if (!whole.load(rect, false)) return std::nullopt;
  return pyb::detail::cast_op<IRect>(whole);
}

FRect real_rect(pyb::handle rect, const char* what) {
  pyb::detail::make_caster<FRect> real;
  if (!real.load(rect, true))
    throw pyb::type_error(std::string(what) + " must be four numbers (x1, y1, x2, y2)");
  const FRect r = pyb::detail::cast_op<FRect>(real);
  // Finiteness is the only check made on the values here; the order of the corners is not, so x1
  // may exceed x2.
  for (double v : {r.x1, r.y1, r.x2, r.y2})
    if (!std::isfinite(v)) throw pyb::value_error(std::string(what) + " must hold finite numbers");
  return r;
}

void register_record_types(pyb::handle ocr_box, pyb::handle quote_bar, pyb::handle pseudo_item) {
  auto& t = types();
  // The added references are never given back, which keeps the classes alive for as long as the
  // static pointers can be used.
  t.ocr_box = ocr_box.inc_ref().ptr();
  t.quote_bar = quote_bar.inc_ref().ptr();
  t.pseudo_item = pseudo_item.inc_ref().ptr();
}

kc::OcrBox load_ocr_box(pyb::handle obj) {
  kc::OcrBox b;
  b.text = text_attr(obj, "text");
  b.score = real_attr(obj, "score");
  b.x1 = real_attr(obj, "x1");
  b.y1 = real_attr(obj, "y1");
  b.x2 = real_attr(obj, "x2");
  b.y2 = real_attr(obj, "y2");
  return b;
}

pyb::object make_ocr_box(const kc::OcrBox& b) {
  return call_type(types().ocr_box, "OcrBox",
                   pyb::make_tuple(pyb::cast(b.text), b.score, b.x1, b.y1, b.x2, b.y2));
}

kc::QuoteBarInfo load_quote_bar(pyb::handle obj) {
  kc::QuoteBarInfo q;
  q.bar_x_local = typed_attr<int>(obj, "bar_x_local", kNeedsInt);
  q.quote_y2_local = typed_attr<int>(obj, "quote_y2_local", kNeedsInt);
  q.score = real_attr(obj, "score");
  return q;
}

pyb::object make_quote_bar(const kc::QuoteBarInfo& q) {
  return call_type(types().quote_bar, "QuoteBarInfo",
                   pyb::make_tuple(q.bar_x_local, q.quote_y2_local, q.score));
}

kc::PseudoItem load_pseudo_item(pyb::handle obj) {
  kc::PseudoItem it;
  it.name = text_attr(obj, "name");
  it.class_name = text_attr(obj, "class_name");
  it.aid = text_attr(obj, "aid");
  it.side = text_attr(obj, "side");
  it.rect = rect_attr(obj, "rect");
  // Taken by Python truth, so 0, None or an empty string reads as false and no bool is required.
  it.selected = pyb::bool_(attr(obj, "selected"));
  it.kind = text_attr(obj, "kind");
  pyb::object extras = attr(obj, "extras");
  if (!pyb::isinstance<pyb::dict>(extras)) refuse_field(obj, "extras", "a dict", extras);
  try {
    it.extras = to_dyn_map(extras);
  } catch (const pyb::builtin_exception& e) {  // keys that are no text, values that hold themselves
    // The last argument keeps the kind of error: true only when the conversion raised a
    // ValueError. The message gains the record and field name in front.
    throw Refused(pyb::reinterpret_borrow<pyb::object>(obj), field_of(obj, "extras") + ": " + e.what(),
                  dynamic_cast<const pyb::value_error*>(&e) != nullptr);
  }
  return it;
}

// Each call builds a new Python object; a caller that wants its own item back has to keep it, as
// GivenItems does.
pyb::object make_pseudo_item(const kc::PseudoItem& it) {
  return call_type(types().pseudo_item, "PseudoItem",
                   pyb::make_tuple(pyb::cast(it.name), pyb::cast(it.class_name), pyb::cast(it.aid),
                                   pyb::cast(it.side), pyb::cast(it.rect), it.selected,
                                   pyb::cast(it.kind), from_dyn_map(it.extras)));
}

kc::OcrEnginePtr load_engine(pyb::handle obj) {
  // A null handle and None both mean no engine and give a null pointer, which engine_object turns
  // back into None.
  if (!obj || obj.is_none()) return nullptr;
  return std::make_shared<PyOcrEngine>(pyb::reinterpret_borrow<pyb::object>(obj));
}

pyb::object engine_object(const kc::OcrEnginePtr& engine) {
  // Gives back the very object passed to load_engine. The cast yields null for an empty pointer
  // and for another kind of engine, so both end as None.
  if (auto* py_engine = dynamic_cast<PyOcrEngine*>(engine.get())) return py_engine->object();
  return pyb::none();
}

}  // namespace kx::bind::chatlens
