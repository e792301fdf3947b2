// Installation of the replacements on the host's client, main-window object
// and chat box. Each replacement is a function made by the set-up code's
// factories; it closes over the object and the host method it replaces,
// read here once. An object is patched once: its marker is set as the last
// step, so a patch that stopped half-way is redone by the next call.
#include "bindings/newmsgpatch/host_chat.hpp"
#include "bindings/newmsgpatch/natives.hpp"

namespace kx::newmsgpatch::bind {

namespace {

using pyb::object;

constexpr char kMarker[] = "_deskpilot_get_next_patched";

bool patched(const object& obj) { return truthy(attr_or_none(obj, kMarker)); }
void set_patched(const object& obj) { pyb::setattr(obj, kMarker, pyb::bool_(true)); }

// Replaces `obj.name` by what the set-up code's factory makes of the
// arguments.
template <class... Args>
void install(const object& obj, const char* name, const char* factory, Args&&... args) {
  pyb::setattr(obj, name, module_attr(factory)(std::forward<Args>(args)...));
}

void patch_main_wnd(const object& api) {
  if (patched(api)) return;
  install(api, "_get_next_new_message", "_kx_replace_main_poll", api, api.attr("_get_next_new_message"));
  set_patched(api);
}

// Remembers a patched client without keeping it alive; a client that takes
// no weak reference is known by its marker alone.
void register_client(const object& client) {
  try {
    module_attr("_PATCHED_CLIENTS").attr("add")(client);
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_TypeError)) throw;
  }
}

// Decided by the client's own marker: an identity number outlives its
// client and may be handed to a new one.
object apply_patches(object client) {
  ensure_stdio_pipe_safe();
  if (patched(client)) return client;
  object api = attr_or_none(client, "_api");
  object chat = truthy(api) ? attr_or_none(api, "_chat_api") : pyb::none();
  if (!chat.is_none()) patch_chatbox(chat);
  if (!api.is_none()) patch_main_wnd(api);
  install(client, "GetNextNewMessage", "_kx_replace_client_poll", api, client.attr("GetNextNewMessage"));
  if (pyb::hasattr(client, "GetNewMessage"))
    install(client, "GetNewMessage", "_kx_replace_client_new", client.attr("GetNewMessage"));
  register_client(client);
  set_patched(client);
  return client;
}

}  // namespace

void patch_chatbox(const object& chat) {
  if (patched(chat)) return;
  pyb::module_::import("kestrix.logger").attr("zolog");
  install(chat, "_emit_msg_callback", "_kx_replace_emit", chat, chat.attr("_emit_msg_callback"));
  install(chat, "_deliver_sidebar_unread_pick_direct", "_kx_replace_sidebar_delivery", chat);
  install(chat, "get_viewport_friend_msgs_for_unread", "_kx_replace_viewport", chat,
          chat.attr("get_viewport_friend_msgs_for_unread"));
  install(chat, "_sync_viewport_after_sidebar_delivery", "_kx_replace_sync", chat,
          chat.attr("_sync_viewport_after_sidebar_delivery"));
  object own_poll = chat.attr("get_new_msgs");
  install(chat, "get_new_msgs", "_kx_replace_poll", chat, own_poll);
  pyb::setattr(chat, "_deskpilot_orig_get_new_msgs", own_poll);
  set_patched(chat);
}

void bind_patches(pyb::module_& native) {
  native.def("apply_patches", &apply_patches);
  native.def("patch_chatbox", [](object chat) { patch_chatbox(chat); });
  native.def("patch_main_wnd", [](object api) { patch_main_wnd(api); });
}

}  // namespace kx::newmsgpatch::bind
