/*
 * Carries out the polling logic's operations as attribute reads and method calls on the host's
 * Python objects, and brings the answers back as C++ truth values, numbers and texts where the
 * logic needs them. Ordinary Python errors leave the PyChatBox methods as PyHostFailure; the free
 * helpers attr_or_none, setting and host_int throw the raw Python error, so the methods run them
 * inside host_call. The one piece of state here is the module pointer, which remember_module must
 * set before module_attr or set_module_attr is used. Everything else that is remembered lives on
 * the Python objects.
 */
#include "bindings/newmsgpatch/host_chat.hpp"

#include "bindings/common/python_values.hpp"
#include "newmsgpatch/constants.hpp"

namespace kx::newmsgpatch::bind {

namespace {

// Borrowed for the life of the process: the module is never unloaded.
PyObject* g_module = nullptr;

// Read from the host at each call, so a setting changed at run time counts from the next read.
pyb::object setting(const char* name) {
  return pyb::module_::import("kestrix.param").attr("ZoParam").attr(name);
}

// int(v), saturated to the range of a long: the host's numbers here are a
// per-round limit, a ring size and a position compared with positions, so
// every value beyond the range acts as its end does.
long host_int(pyb::handle v) {
  // pyb::int_ converts as Python's int() does, so 3.7 becomes 3 and None raises a TypeError; the
  // number is saturated only after that.
  return static_cast<long>(kx::bind::saturated_int64(pyb::int_(pyb::reinterpret_borrow<pyb::object>(v))));
}

}  // namespace

void remember_module(pyb::module_ m) {
  // Only the first call counts. The extra reference taken here is never given back, which keeps
  // the raw pointer valid.
  if (!g_module) g_module = m.inc_ref().ptr();
}

pyb::object module_attr(const char* name) { return pyb::reinterpret_borrow<pyb::object>(g_module).attr(name); }

void set_module_attr(const char* name, pyb::handle value) {
  pyb::setattr(pyb::reinterpret_borrow<pyb::object>(g_module), name, value);
}

// Throws the raw Python error, not a PyHostFailure, so callers that need the latter wrap it in
// host_call. The lookup returns a new reference, hence the steal; the AttributeError must be
// cleared, or it would stay pending and surface in a later Python call.
pyb::object attr_or_none(pyb::handle obj, const char* name) {
  PyObject* value = PyObject_GetAttrString(obj.ptr(), name);
  if (value) return pyb::reinterpret_steal<pyb::object>(value);
  if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw pyb::error_already_set();
  PyErr_Clear();
  return pyb::none();
}

// PyObject_IsTrue returns -1 when the object's own truth test raises. The error is then pending,
// and throwing it inside host_call turns it into a PyHostFailure.
bool truthy(pyb::handle v) {
  const int truth = PyObject_IsTrue(v.ptr());
  if (truth < 0) host_call([]() -> bool { throw pyb::error_already_set(); });
  return truth == 1;
}

// The error must be set first, because error_already_set picks up the pending Python error when it
// is constructed.
void raise_host(PyObject* type, const char* text) {
  PyErr_SetString(type, text);
  throw PyHostFailure(pyb::error_already_set());
}

// Makes a new list even when v already is one, so later changes to the result do not reach the
// host's own list. An iterator is used up by this.
pyb::object PyChatBox::list_of(const Value& v) {
  return host_call([&] {
    PyObject* list = PySequence_List(v.ptr());
    if (!list) throw pyb::error_already_set();
    return pyb::reinterpret_steal<pyb::object>(list);
  });
}

// Each element gets its own reference, so the vector stays valid if the container changes
// afterwards.
std::vector<pyb::object> PyChatBox::elements(const Value& v) {
  return host_call([&] {
    std::vector<pyb::object> out;
    for (pyb::handle item : v) out.push_back(pyb::reinterpret_borrow<pyb::object>(item));
    return out;
  });
}

void PyChatBox::append(Value& list, const Value& v) { host_call([&] { list.attr("append")(v); }); }

long PyChatBox::length(const Value& v) {
  const Py_ssize_t n = PyObject_Length(v.ptr());
  if (n < 0) host_call([]() -> long { throw pyb::error_already_set(); });
  return static_cast<long>(n);
}

kx::py::Text PyChatBox::text_of(const Value& v) {
  if (!PyUnicode_Check(v.ptr())) raise_host(PyExc_TypeError, "chat name is not a str");
  return v.cast<kx::py::Text>();
}

// A missing attr and one that is not a str both give nullopt, where text_of raises a TypeError for
// a non-str.
std::optional<kx::py::Text> PyChatBox::attr_text(const Value& msg) {
  auto attr = host_call([&] { return attr_or_none(msg, "attr"); });
  if (!PyUnicode_Check(attr.ptr())) return std::nullopt;
  return attr.cast<kx::py::Text>();
}

bool PyChatBox::exists_now(const Value& msgbox) {
  return truthy(host_call([&] { return msgbox.attr("Exists")(kListExistsWait); }));
}

// Returns the set itself, not a copy, so a key added through set_add is seen by the next call that
// finds the same root.
pyb::object PyChatBox::baseline_set() {
  return host_call([&] {
    // The chat box's root holds the set; a chat box without one, or whose
    // root is None, holds it itself.
    pyb::object root = pyb::hasattr(chat_, "root") ? chat_.attr("root") : chat_;
    if (root.is_none()) root = chat_;
    pyb::object chats = attr_or_none(root, "_deskpilot_get_new_bootstrapped_chats");
    // A missing attribute arrives here as None and fails this check like any other non-set, a
    // frozenset included; a new set then takes its place.
    if (PySet_Check(chats.ptr())) return chats;
    pyb::object fresh = pyb::set();
    try {
      pyb::setattr(root, "_deskpilot_get_new_bootstrapped_chats", fresh);
    } catch (pyb::error_already_set& e) {
      // A root that refuses the attribute is tolerated: the caller still gets a usable set, but
      // the next call starts with an empty one again.
      if (!e.matches(PyExc_Exception)) throw;
    }
    return fresh;
  });
}

// The borrow does no type check, so `set` must be a real Python set, such as the one baseline_set
// returns.
bool PyChatBox::set_has(const Value& set, const kx::py::Text& key) {
  return host_call([&] { return pyb::reinterpret_borrow<pyb::set>(set).contains(pyb::cast(key)); });
}

void PyChatBox::set_add(Value& set, const kx::py::Text& key) {
  host_call([&] { set.attr("add")(pyb::cast(key)); });
}

long PyChatBox::last_self_index(const Value& items) {
  return host_call([&] { return host_int(chat_.attr("_get_viewport_last_self_index")(items)); });
}

bool PyChatBox::skip_flag() {
  return truthy(host_call([&] { return attr_or_none(chat_, "_get_next_skip_avatar_probe"); }));
}

void PyChatBox::set_skip_flag(bool on) { set_attr(chat_, "_get_next_skip_avatar_probe", pyb::bool_(on)); }

pyb::object PyChatBox::remembered_callback(const Value& root) {
  return host_call([&] { return attr_or_none(root, "_get_next_msg_user_callback"); });
}

pyb::object PyChatBox::info_value(const Value& info, std::u32string_view key) {
  return host_call([&] { return info.attr("get")(pyb::cast(kx::py::Text(key))); });
}

bool PyChatBox::is_self_by_avatar(const Value& item) {
  using namespace pyb::literals;
  return truthy(call("_listitem_is_self_by_avatar_color", item, "force_color"_a = true));
}

bool PyChatBox::is_countable(const Value& msg) {
  using namespace pyb::literals;
  return truthy(call("_is_countable_new_msg", msg, "skip_avatar_probe"_a = true));
}

pyb::object PyChatBox::filter_deliverable(const Value& msgs, const Value& count) {
  using namespace pyb::literals;
  return call("_filter_get_next_deliverable_msgs", msgs, "count"_a = count);
}

// Follows Python's `a, b = result`: the result may be any iterable, and a wrong length raises
// ValueError. One element, for example, gives "expected 2, got 1".
std::pair<pyb::object, pyb::object> PyChatBox::callback_context(const Value& name, const Value& expected_type) {
  auto context = list_of(call("_callback_chat_context", name, expected_type));
  const long n = length(context);
  if (n < 2) {
    const std::string text = "not enough values to unpack (expected 2, got " + std::to_string(n) + ")";
    raise_host(PyExc_ValueError, text.c_str());
  }
  if (n > 2) raise_host(PyExc_ValueError, "too many values to unpack (expected 2)");
  return {context[pyb::int_(0)], context[pyb::int_(1)]};
}

// The membership test comes first because a list's remove raises ValueError for an absent key.
// Only the first equal entry goes.
void PyChatBox::ring_remove(Value& ring, const Value& key) {
  host_call([&] {
    if (ring.contains(key)) ring.attr("remove")(key);
  });
}

// Overwrites whatever attr the message had, so attr_text reads "friend" for it from here on.
void PyChatBox::flag_sidebar_pick(const Value& msg) {
  set_attr(msg, "_get_next_marker_count_picked", pyb::bool_(true));
  set_attr(msg, "_get_next_countable_verified", pyb::bool_(true));
  set_attr(msg, "attr", pyb::str("friend"));
  set_attr(msg, "_get_next_side_vis", pyb::bool_(false));
}

bool PyChatBox::callback_done(const Value& msg) {
  return truthy(host_call([&] { return attr_or_none(msg, "_get_next_callback_done"); }));
}

// Looks the emitter up on the chat box, so once patch_chatbox has run this reaches the
// replacement. call_emitter instead calls the host method it is handed, and also passes the dedupe
// flag.
pyb::object PyChatBox::emit(const Emission<Value>& e) {
  using namespace pyb::literals;
  return call("_emit_msg_callback", e.msg, e.callback, e.fetch_sender, e.chat_type, e.chat_name,
              "use_profile_sender"_a = e.use_profile_sender);
}

pyb::object PyChatBox::call_emitter(const Value& orig, const Emission<Value>& e, const Value& dedupe) {
  using namespace pyb::literals;
  return host_call([&] {
    return orig(e.msg, e.callback, e.fetch_sender, e.chat_type, e.chat_name,
                "use_profile_sender"_a = e.use_profile_sender, "dedupe_get_next_by_content"_a = dedupe);
  });
}

// The looked-up values are dropped; the call serves to make a failed import or a missing name
// surface here as a PyHostFailure.
void PyChatBox::load_marking_services() {
  host_call([] {
    pyb::module_::import("kestrix.logger").attr("zolog");
    pyb::module_::import("kestrix.param").attr("ZoParam");
  });
}

long PyChatBox::max_deliver_setting() {
  return host_call([] { return host_int(setting("GET_NEXT_MAX_DELIVER_PER_ROUND")); });
}

// A host without this setting gets kDefaultHistoryMax. Both returns of the lambda must have the
// same type, so that constant has to stay a long.
long PyChatBox::history_cap() {
  return host_call([] {
    pyb::object param = pyb::module_::import("kestrix.param").attr("ZoParam");
    if (!pyb::hasattr(param, "GET_NEXT_DELIVERED_HISTORY_MAX")) return kDefaultHistoryMax;
    return host_int(param.attr("GET_NEXT_DELIVERED_HISTORY_MAX"));
  });
}

// Not guarded itself; debug calls it inside host_call.
pyb::object PyChatBox::zolog() { return pyb::module_::import("kestrix.logger").attr("zolog"); }

}  // namespace kx::newmsgpatch::bind
