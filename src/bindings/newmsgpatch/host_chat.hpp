// The host's chat box as the polling logic sees it: every operation a call
// on the Python object, every host value a Python object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bindings/common/pybind.hpp"
#include "common/pysem/text.hpp"
#include "newmsgpatch/callbacks.hpp"
#include "newmsgpatch/host_failure.hpp"

namespace kx::newmsgpatch::bind {

// An ordinary Python error raised by a host operation. The native functions
// hand it back to Python unchanged (an exception translator restores it).
struct PyHostFailure : HostFailure {
  // Deriving from HostFailure lets code that knows nothing of Python catch the failure, while the
  // original exception travels along in `error`.
  explicit PyHostFailure(pyb::error_already_set e) : error(std::move(e)) {}
  pyb::error_already_set error;
};

// Runs `call`; an ordinary Python error becomes a PyHostFailure, an
// interrupt or exit request passes as it is.
template <class Call>
auto host_call(Call&& call) -> decltype(call()) {
  // Calls may be nested: a PyHostFailure from an inner host_call is not an error_already_set, so
  // it passes through the outer one unchanged.
  try {
    return call();
  } catch (pyb::error_already_set& e) {
    // KeyboardInterrupt and SystemExit derive from BaseException but not from Exception, so they
    // fail this test and are rethrown below.
    if (e.matches(PyExc_Exception)) throw PyHostFailure(std::move(e));
    throw;
  }
}

// The attribute, or None when the object has none (only AttributeError
// counts as "none"; any other error is raised).
pyb::object attr_or_none(pyb::handle obj, const char* name);
// Python's own truth test: None, 0, an empty str and an empty list are false. An error raised by
// the test becomes a PyHostFailure.
bool truthy(pyb::handle v);
// Raises `type` with `text` as a PyHostFailure.
[[noreturn]] void raise_host(PyObject* type, const char* text);

// The module namespace filled by the set-up code (its state and factories).
void remember_module(pyb::module_ m);
// Needs remember_module to have run, since it reads from the module stored there. A missing name
// raises the plain Python error.
pyb::object module_attr(const char* name);
void set_module_attr(const char* name, pyb::handle value);

// A log argument as a Python object.
inline pyb::object to_python(const pyb::object& v) { return v; }
// For arguments that are not already a pyb::object, such as a long or a Text; overload resolution
// prefers the plain function above for an exact pyb::object.
template <class T>
pyb::object to_python(const T& v) {
  return pyb::cast(v);
}

// The operations the polling templates call on their host, with Value as their opaque value type.
// An instance holds nothing but a reference to the chat box, and what it records goes onto Python
// objects. The bindings can therefore create a new one for every native call without losing
// anything between polls.
class PyChatBox {
 public:
  using Value = pyb::object;

  explicit PyChatBox(pyb::object chat) : chat_(std::move(chat)) {}
  const pyb::object& object() const { return chat_; }

  // values
  bool truthy(const Value& v) { return bind::truthy(v); }
  bool is_none(const Value& v) { return v.is_none(); }
  Value none() { return pyb::none(); }
  Value false_value() { return pyb::bool_(false); }
  Value text(std::u32string_view t) { return pyb::cast(kx::py::Text(t)); }
  Value empty_text() { return text(U""); }
  Value new_list() { return pyb::list(); }
  Value list_of(const Value& v);
  std::vector<Value> elements(const Value& v);
  void append(Value& list, const Value& v);
  long length(const Value& v);
  // Python's `in`, which may run the container's or the elements' own comparison code, hence the
  // guard.
  bool contains(const Value& container, const Value& x) { return host_call([&] { return container.contains(x); }); }
  kx::py::Text text_of(const Value& v);
  std::optional<kx::py::Text> attr_text(const Value& msg);

  // chat box
  bool present() { return truthy(chat_); }
  // attr() gives a lazy accessor. Converting it to an object inside the lambda makes the lookup
  // happen under host_call, so a missing msgbox becomes a PyHostFailure.
  Value msgbox() { return host_call([&] { return pyb::object(chat_.attr("msgbox")); }); }
  bool exists_now(const Value& msgbox);
  // Fetches msgbox anew each time, so a list control the host has replaced is noticed.
  bool list_exists() { return exists_now(msgbox()); }
  Value chat_name() { return call("_resolve_chat_name_for_cache"); }
  Value baseline_set();
  bool set_has(const Value& set, const kx::py::Text& key);
  void set_add(Value& set, const kx::py::Text& key);
  Value list_items() { return call("_list_msgbox_list_items"); }
  long last_self_index(const Value& items);
  bool skip_flag();
  void set_skip_flag(bool on);
  // None when the chat box has no root; unlike baseline_set, this does not fall back to the chat
  // box itself.
  Value root() { return host_call([&] { return attr_or_none(chat_, "root"); }); }
  Value remembered_callback(const Value& root);
  Value info() { return call("get_info"); }
  Value info_value(const Value& info, std::u32string_view key);
  Value stripped(const Value& v) { return host_call([&] { return v.attr("strip")(); }); }
  // Goes through the chat box's attribute, so on a patched box it runs the replacement poll; the
  // host's own is kept there as _deskpilot_orig_get_new_msgs.
  Value get_new_msgs() { return call("get_new_msgs"); }

  // judgements
  bool is_self_by_avatar(const Value& item);
  Value parse_msg(const Value& item) { return call("_parse_msg_safe", item); }
  bool is_bot_echo(const Value& msg) { return truthy(call("_is_bot_outbound_echo_msg", msg)); }
  bool is_countable(const Value& msg);
  Value context_key(const Value& item, const Value& items, long idx, const Value& name) {
    return call("_make_context_delivery_key", item, items, idx, name);
  }
  bool is_context_delivered(const Value& ctx, const Value& name) {
    return truthy(call("_is_context_delivered", ctx, name));
  }
  Value runtime_id(const Value& msg) { return call("_msg_runtime_id", msg); }
  Value delivered_rid_map(const Value& name) { return call("_get_next_delivered_rid_map", name); }
  bool rid_recycled(const Value& msg, const Value& name) { return truthy(call("_is_rid_recycled_new_msg", msg, name)); }
  bool rid_already_callback(const Value& msg, const Value& name) {
    return truthy(call("_is_rid_already_callback", msg, name));
  }
  Value history_key(const Value& msg, const Value& name) { return call("_get_next_delivered_history_key", msg, name); }
  Value history_ring(const Value& name) { return call("_get_next_delivered_history_ring", name); }
  Value resolve_context_key(const Value& msg, const Value& name) {
    return call("_resolve_context_key_for_msg", msg, name);
  }
  bool sidebar_strict_mode() { return truthy(call("_is_sidebar_unread_strict_mode")); }
  Value chronological(const Value& msgs) { return call("_get_next_msgs_chronological_by_rect", msgs); }
  Value filter_by_history(const Value& msgs, const Value& name) {
    return call("_filter_msgs_by_delivered_history", msgs, name);
  }
  Value filter_deliverable(const Value& msgs, const Value& count);
  std::pair<Value, Value> callback_context(const Value& name, const Value& expected_type);
  Value tail_index_set(const Value& n, const Value& items) { return call("_viewport_tail_listitem_index_set", n, items); }

  // records
  void set_context_mark(const Value& msg, const Value& ctx) { set_attr(msg, "_get_next_context_key", ctx); }
  // None for a message that set_context_mark has not marked.
  Value context_mark(const Value& msg) { return host_call([&] { return attr_or_none(msg, "_get_next_context_key"); }); }
  void record_context_delivered(const Value& ctx, const Value& name) { call("_record_context_delivered", ctx, name); }
  void record_delivered_rid(const Value& msg, const Value& name) { call("_record_delivered_rid", msg, name); }
  void ring_remove(Value& ring, const Value& key);
  // New keys go to the end and ring_pop_oldest takes from the front: [a, b, c] plus d, then one
  // pop, leaves [b, c, d].
  void ring_append(Value& ring, const Value& key) { host_call([&] { ring.attr("append")(key); }); }
  // pop is given an index, so the ring must be a list or act like one; a deque's pop takes no
  // argument.
  void ring_pop_oldest(Value& ring) { host_call([&] { ring.attr("pop")(0); }); }
  void merge_trackable_rids(const Value& msgs, const Value& name) { call("_merge_trackable_rids_for_msgs", msgs, name); }
  void apply_ordinals(const Value& msgs) { call("_apply_viewport_ordinals_to_msgs", msgs); }
  void flag_sidebar_pick(const Value& msg);
  // Stored on the message object itself, so the mark lasts as long as that object; callback_done
  // reads it back and takes a missing mark as false.
  void flag_callback_done(const Value& msg) { set_attr(msg, "_get_next_callback_done", pyb::bool_(true)); }
  bool callback_done(const Value& msg);
  // Kept on the chat box, not in this wrapper, so it outlasts the native call that set it.
  void set_tail_cache(const Value& v) { set_attr(chat_, "_get_next_sidebar_tail_index_cache", v); }
  void begin_batch() { call("_begin_get_next_batch_delivery"); }

  // calls
  Value emit(const Emission<Value>& e);
  Value call_emitter(const Value& orig, const Emission<Value>& e, const Value& dedupe);
  // Calls the host method it is handed instead of looking it up on the chat box, where the
  // replacement sits under the same name and would be entered again.
  Value call_sync(const Value& orig, const Value& name, const Value& msgs) {
    return host_call([&] { return orig(name, msgs); });
  }

  // services
  void load_marking_services();
  long max_deliver_setting();
  long history_cap();
  // The format and its arguments are handed over separately, leaving the formatting to the host's
  // logger. Looking up the logger and converting the arguments also happen under the guard, so a
  // logging error reaches the caller as a PyHostFailure.
  template <class... Args>
  void debug(const char* format, const Args&... args) {
    host_call([&] { zolog().attr("debug")(pyb::str(format), to_python(args)...); });
  }

 private:
  // The method is looked up by name on every call, so a replacement set on the chat box takes
  // effect at once. A missing method and an error raised inside it both come out as PyHostFailure.
  template <class... Args>
  Value call(const char* method, Args&&... args) {
    return host_call([&] { return chat_.attr(method)(std::forward<Args>(args)...); });
  }
  // An object that refuses new attributes, for instance one with __slots__, makes this throw a
  // PyHostFailure.
  void set_attr(const Value& obj, const char* name, const Value& v) {
    host_call([&] { pyb::setattr(obj, name, v); });
  }
  static pyb::object zolog();

  // A strong reference: the Python chat box stays alive at least as long as this wrapper.
  pyb::object chat_;
};

}  // namespace kx::newmsgpatch::bind
