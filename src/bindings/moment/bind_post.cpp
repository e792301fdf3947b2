// Moments: the post record (and its attribute fall-back), pictures, like,
// comment and the sender's card.
#include "bindings/common/pybind.hpp"
#include "bindings/common/checked_call.hpp"

#include <string>
#include <vector>

#include "bindings/moment/natives.hpp"
#include "bindings/uiwindows/python_host.hpp"
#include "uiwindows/moments_post.hpp"
#include "uiwindows/texts.hpp"

namespace kx::uiwindows::bind {

namespace {

using kx::bind::control_from_python;
using kx::bind::control_to_python;

constexpr const char* kRecordOwnerName = "Sns";  // the name attribute errors give the post

// Built anew for each action from the parent window's attributes, so it follows a window whose
// controls were replaced.
PostWindow post_window(pyb::handle post) {
  pyb::object window = post.attr("parent");
  return {control_attr(window, "control"), control_attr(window, "SnsBox"), control_attr(window, "ToolsBox")};
}

// The record with the values it holds before the post is read.
pyb::dict fresh_record(pyb::handle item) {
  pyb::dict info;
  info["type"] = "moment";
  info["id"] = item.attr("runtimeid");
  info["sender"] = "";
  info["content"] = "";
  info["time"] = "";
  info["img_count"] = 0;
  info["comments"] = pyb::list();
  info["addr"] = "";
  info["likes"] = pyb::list();
  return info;
}

// Copies only the fields that were read; an unset one leaves the default from fresh_record. That
// makes it fit for a half-read post as well as a complete one.
void write_record(pyb::handle self, pyb::dict info, const PostRecord& r) {
  // Needs both a value and a true one: unset and false alike keep the type "moment".
  if (r.advertise && *r.advertise) info["type"] = "advertise";
  if (r.sender) info["sender"] = *r.sender;
  if (r.content) info["content"] = *r.content;
  if (r.time) info["time"] = *r.time;
  if (r.pictures) {
    pyb::list pictures;
    for (const ControlPtr& picture : *r.pictures) pictures.append(control_to_python(picture));
    // The controls go on the post itself, not into the record, because save_images fetches them
    // later; img_count is the length of the same list.
    self.attr("_img_controls") = pictures;
    info["img_count"] = r.pictures->size();
  }
  if (r.comments) info["comments"] = pyb::cast(*r.comments);
  if (r.place) info["addr"] = *r.place;
  if (r.likes) info["likes"] = pyb::cast(*r.likes);
}

void attach_post(pyb::object self, pyb::object control, pyb::object parent) {
  // Checked before anything is stored, so a missing control raises with self unchanged.
  const ControlPtr post = kx::bind::required_control_from_python(control, "Moments() parameter 'control'");
  self.attr("control") = control;
  self.attr("parent") = parent;
  self.attr("root") = parent.attr("root");
  PythonHost host(self);
  self.attr("cmt") = control_to_python(comment_button(post, host));
  // Comes last because parse reads self.control. It is called as a Python method, so an override
  // in a subclass is used.
  self.attr("_parse")();
}

void parse(pyb::object self) {
  pyb::object item = self.attr("control");
  pyb::dict info = fresh_record(item);
  // The new record is attached before reading starts and then filled in place, so the post has a
  // record with defaults even when reading fails.
  self.attr("info") = info;
  PythonHost host(self);
  PostRecord record;
  try {
    parse_post(control_from_python(item), host, record);
  } catch (...) {
    // Keeps what was read before the failure: if the sender was read and the time was not, the
    // record holds the sender and an empty time. The error still reaches the caller.
    write_record(self, info, record);
    throw;
  }
  write_record(self, info, record);
}

// Attribute fall-back: a name the post does not have is read from its record.
pyb::object record_field(pyb::object self, pyb::str name) {
  // Looks in __dict__ directly. Asking for self.info before it is set would come back to this
  // fall-back and recurse without end.
  pyb::dict own = self.attr("__dict__");
  if (own.contains("info")) {
    pyb::object info = own["info"];
    if (info.contains(name)) return info[name];
  }
  // Must be an AttributeError: hasattr and getattr with a default rely on that type.
  throw pyb::attribute_error("'" + std::string(kRecordOwnerName) + "' object has no attribute '" +
                             kx::bind::utf8_of_str(name, "an attribute name") + "'");
}

// The picture has to be open before the viewer object is made for it. The path is held in a local
// because the viewer is closed before returning.
pyb::object download_pic(pyb::object self, pyb::object picture, pyb::object dir_path) {
  open_picture(post_window(self), control_from_python(picture));
  pyb::object viewer = pyb::module_::import("kestrix.ui.component").attr("WeChatImage")();
  pyb::object path = viewer.attr("save")(dir_path);
  viewer.attr("close")();
  return path;
}

// The positions chosen by `save_index`: all for a false value, else those
// in it (an int counts as a list of one).
pyb::object chosen_positions(pyb::object save_index) {
  if (!truthy(save_index)) return pyb::none();
  // A single number is wrapped so that the later membership test works for both forms: 2 becomes
  // [2], while [0, 3] passes unchanged.
  if (PyLong_Check(save_index.ptr())) {
    pyb::list one;
    one.append(save_index);
    return one;
  }
  if (!PyList_Check(save_index.ptr())) throw pyb::type_error("save_index must be int or list");
  return save_index;
}

pyb::list save_images(pyb::object self, pyb::object save_index, pyb::object dir_path) {
  // Comes before the parse, so a save_index of the wrong type raises before the post is read
  // again.
  pyb::object chosen = chosen_positions(save_index);
  // Reads the post again to refresh _img_controls, so the downloads work with current controls and
  // not those of an earlier parse.
  self.attr("_parse")();
  std::vector<ControlPtr> pictures;
  for (pyb::handle picture : pyb::list(self.attr("_img_controls"))) {
    // A false entry keeps its place as null; dropping it would shift the later positions away from
    // those in save_index.
    pictures.push_back(truthy(picture) ? control_from_python(pyb::reinterpret_borrow<pyb::object>(picture)) : nullptr);
  }
  pyb::list saved;
  PythonHost host(self);
  download_pictures(
      pictures, [&](std::size_t i) { return chosen.is_none() || chosen.contains(pyb::int_(i)); },
      [&](const ControlPtr& picture) {
        // Goes through the Python method, so an overridden _download_pic is honoured; results are
        // collected in the order of the downloads.
        as_host_call([&] { saved.append(self.attr("_download_pic")(control_to_python(picture), dir_path)); });
      },
      host);
  return saved;
}

// Any Python value serves as wanted and is judged by its truth. Errors from like_post pass on, so
// the success response is returned only when it came back normally.
pyb::object like(pyb::object self, pyb::object wanted) {
  PythonHost host(self);
  like_post(post_window(self), control_attr(self, "cmt"), truthy(wanted), host);
  return response_success();
}

pyb::object comment(pyb::object self, const Text& text) {
  PythonHost host(self);
  // A comment that could not be posted is reported as a failure response, not raised; exceptions
  // from the steps still pass through.
  if (!comment_post(post_window(self), control_attr(self, "cmt"), text, host)) {
    return response_failure(Text(texts::kCommentFailed));
  }
  return response_success();
}

pyb::object sender_info(pyb::object self) {
  pyb::object window = self.attr("parent");
  window.attr("_show")();
  // Taken from the record of the last parse, so the post must have been parsed; the name is handed
  // on along with the post's control to open the card.
  const Text sender = pyb::object(self.attr("info"))["sender"].cast<Text>();
  open_sender_card(post_window(self), control_attr(self, "control"), sender);
  pyb::object card = pyb::module_::import("kestrix.ui.component").attr("ProfileWnd")(self);
  pyb::object info = pyb::none();
  if (truthy(card)) info = card.attr("info");  // read while the card is open
  card.attr("close")();
  return info;
}

}  // namespace

// Under the native name bind_post, Python gets attach_post, not this function.
void bind_post(pyb::module_& native) {
  kx::bind::def_checked(native, "bind_post", &attach_post);
  kx::bind::def_checked(native, "parse", &parse);
  kx::bind::def_checked(native, "record_field", &record_field);
  kx::bind::def_checked(native, "download_pic", &download_pic);
  kx::bind::def_checked(native, "save_images", &save_images);
  kx::bind::def_checked(native, "like", &like);
  kx::bind::def_checked(native, "comment", &comment);
  kx::bind::def_checked(native, "sender_info", &sender_info);
}

}  // namespace kx::uiwindows::bind
