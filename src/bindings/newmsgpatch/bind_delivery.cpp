// Position-keyed delivery on one chat box: its key, its baseline, the
// collection of new friend messages, and their marking.
#include "bindings/common/casters.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/common/python_values.hpp"
#include "bindings/newmsgpatch/host_chat.hpp"
#include "bindings/newmsgpatch/natives.hpp"
#include "newmsgpatch/poll.hpp"

namespace kx::newmsgpatch::bind {

namespace {

constexpr const char* kModuleName = "kestrix.auto.newmsgpatch";

// A pick limit as the caller gave it: a whole number taken by value (one
// beyond the range acts as the range's end); anything else is a TypeError.
long pick_limit(pyb::handle max_pick) {
  if (PyFloat_Check(max_pick.ptr()) || !PyIndex_Check(max_pick.ptr()))
    throw pyb::type_error(std::string("max_pick must be int, not ") + Py_TYPE(max_pick.ptr())->tp_name);
  return static_cast<long>(kx::bind::saturated_int64(max_pick));
}

}  // namespace

void bind_delivery(pyb::module_& native) {
  native.def("chat_key", [](pyb::object chat) {
    PyChatBox h(std::move(chat));
    return chat_key(h);
  });
  native.def("bootstrapped_chats", [](pyb::object chat) { return PyChatBox(std::move(chat)).baseline_set(); });
  native.def("try_cold_bootstrap", [](pyb::object chat, pyb::handle max_pick) {
    const long limit = pick_limit(max_pick);
    PyChatBox h(std::move(chat));
    return try_cold_bootstrap(h, limit);
  });
  native.def("collect_new_friend_msgs", [](pyb::object chat, pyb::handle max_pick) {
    const long limit = pick_limit(max_pick);
    PyChatBox h(std::move(chat));
    return collect_new_friend_msgs(h, limit);
  });
  // The message lists are converted as the module's functions of these
  // names take them, so that a refused list is named as their parameter.
  native.attr("mark_consumed") = kx::bind::checked_function(
      kModuleName, "_mark_im_msgs_consumed", [](pyb::object chat, kx::bind::ItemSequence msgs, pyb::object quiet) {
        PyChatBox h(std::move(chat));
        mark_consumed(h, msgs.items, truthy(quiet));
      });
  native.attr("mark_sidebar_unread") = kx::bind::checked_function(
      kModuleName, "_mark_sidebar_unread_msgs", [](pyb::object chat, kx::bind::ItemSequence msgs) {
        PyChatBox h(std::move(chat));
        mark_sidebar_unread(h, msgs.items);
      });
  native.def("poll_new_msgs", [](pyb::object chat) {
    PyChatBox h(std::move(chat));
    return poll_new_msgs(h);
  });
}

}  // namespace kx::newmsgpatch::bind
