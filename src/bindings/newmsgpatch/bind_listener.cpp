// Polling a chat sub-window's chat box, with the result record the host
// reads: {"chat_name", "chat_type", "msg"}.
#include "bindings/newmsgpatch/host_chat.hpp"
#include "bindings/newmsgpatch/natives.hpp"
#include "newmsgpatch/listener.hpp"

namespace kx::newmsgpatch::bind {

namespace {

using pyb::object;

pyb::dict result_record(const ListenResult<object>& r) {
  pyb::dict out;
  out["chat_name"] = r.chat_name;
  out["chat_type"] = r.chat_type;
  out["msg"] = r.msgs;
  return out;
}

pyb::dict listen(object chat_api, object fetch_sender, object callback, object use_profile_sender) {
  const ListenResult<object> early{pyb::str(""), pyb::str(""), pyb::list()};
  std::optional<PyChatBox> h;
  if (!chat_api.is_none()) h.emplace(chat_api);
  const ListenRequest<object> request{fetch_sender, callback, use_profile_sender};
  return result_record(listen_chat(h ? &*h : nullptr, request, [&] { patch_chatbox(chat_api); }, early));
}

}  // namespace

void bind_listener(pyb::module_& native) { native.def("listen", &listen); }

}  // namespace kx::newmsgpatch::bind
