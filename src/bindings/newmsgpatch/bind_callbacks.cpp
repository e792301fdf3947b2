// The bodies of the replacement methods: the user callback handed down from
// the client's poll to every deeper call, the emitter that flags what it
// handed over, the sidebar delivery and the guard of the sync after it.
#include "bindings/newmsgpatch/host_chat.hpp"
#include "bindings/newmsgpatch/natives.hpp"
#include "newmsgpatch/sidebar.hpp"

namespace kx::newmsgpatch::bind {

namespace {

using namespace pyb::literals;
using pyb::object;

object resolve_user_callback(object chatbox, object callback) {
  PyChatBox h(std::move(chatbox));
  return kx::newmsgpatch::resolve_user_callback(h, callback);
}

object emit(object chat, object orig_emit, object msg, object callback, object fetch_sender, object chat_type,
            object chat_name, object use_profile_sender, object dedupe) {
  PyChatBox h(std::move(chat));
  return emit_to_callback(h, orig_emit, {msg, callback, fetch_sender, chat_type, chat_name, use_profile_sender},
                          dedupe);
}

object deliver_sidebar(object chat, object pick, object n_unread, object callback, object fetch_sender,
                       object chat_name, object expected_chat_type, object use_profile_sender) {
  PyChatBox h(std::move(chat));
  return deliver_sidebar_pick(
      h, SidebarPick<object>{pick, n_unread, callback, fetch_sender, chat_name, expected_chat_type, use_profile_sender});
}

object viewport_for_unread(object chat, object orig_viewport, object unread_count, object chat_name,
                           object fetch_sender, object callback, object use_profile_sender,
                           object expected_chat_type, object fast_after_sidebar_click) {
  object resolved = resolve_user_callback(std::move(chat), callback);
  return host_call([&] {
    return orig_viewport(unread_count, "chat_name"_a = chat_name, "fetch_sender"_a = fetch_sender,
                         "callback"_a = resolved, "use_profile_sender"_a = use_profile_sender,
                         "expected_chat_type"_a = expected_chat_type,
                         "fast_after_sidebar_click"_a = fast_after_sidebar_click);
  });
}

object sync_after_delivery(object chat, object orig_sync, object chat_name, object delivered) {
  PyChatBox h(std::move(chat));
  return sync_after_sidebar(h, orig_sync, chat_name, delivered);
}

// The main window's poll: a falsy callback gives way to the remembered one.
object main_next_new_message(object api, object orig_sidebar, object filter_mute, object fetch_sender,
                             object callback, object use_profile_sender) {
  object use = truthy(callback) ? callback : host_call([&] { return attr_or_none(api, "_get_next_msg_user_callback"); });
  return host_call([&] {
    return orig_sidebar(filter_mute, "fetch_sender"_a = fetch_sender, "callback"_a = use,
                        "use_profile_sender"_a = use_profile_sender);
  });
}

// The client's poll: a callback given here is remembered on the main-window
// object for the deeper calls that get none.
object client_next_new_message(object api, object orig_gnm, pyb::tuple args, pyb::dict kwargs, object callback) {
  if (!callback.is_none() && !api.is_none()) host_call([&] { pyb::setattr(api, "_get_next_msg_user_callback", callback); });
  ensure_stdio_pipe_safe();
  return host_call([&] { return orig_gnm(*args, "callback"_a = callback, **kwargs); });
}

object client_new_message(object orig_gnew, pyb::tuple args, pyb::dict kwargs) {
  ensure_stdio_pipe_safe();
  return host_call([&] { return orig_gnew(*args, **kwargs); });
}

}  // namespace

void bind_callbacks(pyb::module_& native) {
  native.def("resolve_user_callback", &resolve_user_callback);
  native.def("emit", &emit);
  native.def("deliver_sidebar", &deliver_sidebar);
  native.def("viewport_for_unread", &viewport_for_unread);
  native.def("sync_after_delivery", &sync_after_delivery);
  native.def("main_next_new_message", &main_next_new_message);
  native.def("client_next_new_message", &client_next_new_message);
  native.def("client_new_message", &client_new_message);
}

}  // namespace kx::newmsgpatch::bind
