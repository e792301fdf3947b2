#include "uiwindows/moments_post.hpp"

#include <algorithm>

#include "common/pysem/text.hpp"
#include "platform/wait.hpp"
#include "uiwindows/texts.hpp"
#include "uiwindows/timings.hpp"

namespace kx::uiwindows {

namespace {

// Where the client lays out a post's parts, counted from the post item.
constexpr int kHeaderDepth = 4;  // the text and the sender button
constexpr int kPlaceDepth = 5;   // the place button among others
constexpr int kLikesDepth = 6;   // the likes text
constexpr int kPlaceButtonsScanned = 10;
constexpr int kPlaceButtonHeight = 18;  // pixels; the place label's button

Text name_or_empty(const ControlPtr& control) { return control ? name_of(control) : Text{}; }

// The time label: the first text below the comment button's parent.
Text post_time(const ControlPtr& post, Host& host) {
  ControlPtr row = find(post, uia::ButtonControl, translated(host, texts::kComment))->GetParentControl();
  return name_of(row->Find(search_for(uia::TextControl)));
}

std::vector<ControlPtr> post_pictures(const ControlPtr& post, Host& host) {
  uia::Search pane_search = search_for(uia::PaneControl);
  pane_search.regex_name = translated(host, texts::kPictureCount);
  ControlPtr pane = post->Find(pane_search);
  return present(pane) ? pane->GetChildren() : std::vector<ControlPtr>{};
}

std::vector<Text> post_comments(const ControlPtr& post, Host& host) {
  const Text name = translated(host, texts::kComment);
  std::vector<Text> comments;
  if (!present(find(post, uia::ListControl, name))) return comments;
  for (const ControlPtr& entry : find(post, uia::ListControl, name)->GetChildren()) comments.push_back(name_of(entry));
  return comments;
}

// The place label: the first named button of the place height among the
// first buttons at the place depth.
Text post_place(const ControlPtr& post) {
  for (int i = 0; i < kPlaceButtonsScanned; ++i) {
    ControlPtr button = post->GetProgenyControl(kPlaceDepth, i, uia::ButtonControl);
    if (!button) break;
    if (button->BoundingRectangle().height() != kPlaceButtonHeight) continue;
    if (Text name = name_of(button); !name.empty()) return name;
  }
  return {};
}

std::vector<Text> post_likes(const ControlPtr& post, Host& host) {
  ControlPtr likes = post->GetProgenyControl(kLikesDepth, 0, uia::TextControl);
  if (!likes) return {};
  return kx::py::split(name_of(likes), translated(host, texts::kLikeSeparator));
}

// Scrolls the comment button into view, clicks it and gives the pop-up.
ControlPtr open_actions(const PostWindow& window, const ControlPtr& comment) {
  uia::automation().RollIntoView(window.feed, comment);
  comment->Click();
  uia::Search toast = search_for(uia::PaneControl);
  toast.class_name = Text(texts::kActionToastClass);
  return window.control->Find(toast);
}

// The window's first list and the scroll margin below its tool bar.
void roll_below_tools(const PostWindow& window, const ControlPtr& target, bool equal) {
  ControlPtr list = window.control->Find(search_for(uia::ListControl));
  const int margin = 2 * window.tools->BoundingRectangle().height();
  uia::automation().RollIntoView(list, target, equal, margin);
}

bool has_value(const ControlPtr& box) { return !box->GetValue().value_or(Text{}).empty(); }

}  // namespace

ControlPtr comment_button(const ControlPtr& post, Host& host) {
  return find(post, uia::ButtonControl, translated(host, texts::kComment));
}

void parse_post(const ControlPtr& post, Host& host, PostRecord& record) {
  ControlPtr text = post->GetProgenyControl(kHeaderDepth, 0, uia::TextControl);
  record.sender = name_or_empty(post->GetProgenyControl(kHeaderDepth, 0, uia::ButtonControl));
  record.content = name_or_empty(text);
  record.time = post_time(post, host);
  record.pictures = post_pictures(post, host);
  record.comments = post_comments(post, host);
  record.advertise = present(find(post, uia::TextControl, translated(host, texts::kAdvert)));
  record.place = post_place(post);
  record.likes = post_likes(post, host);
}

void open_picture(const PostWindow& window, const ControlPtr& picture) {
  roll_below_tools(window, picture, false);
  picture->Click();
}

void download_pictures(const std::vector<ControlPtr>& pictures, const std::function<bool(std::size_t)>& chosen,
                       const std::function<void(const ControlPtr&)>& download, Host& host) {
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (!pictures[i] || !chosen(i)) continue;
    try {
      download(pictures[i]);
    } catch (const std::runtime_error& error) {
      host.debug(Text(texts::kPictureFailed) + kx::py::from_utf8(error.what()));
    }
  }
}

void like_post(const PostWindow& window, const ControlPtr& comment, bool like, Host& host) {
  ControlPtr toast = open_actions(window, comment);
  ControlPtr like_button = find(toast, uia::ButtonControl, translated(host, texts::kLike));
  ControlPtr take_back = find(toast, uia::ButtonControl, translated(host, texts::kTakeBack));
  if (like && present(like_button)) {
    like_button->Click();
  } else if (!like && present(take_back)) {
    take_back->Click();
  } else {
    try {
      toast->SendKeys(Text(texts::kEscUpper));
    } catch (const std::runtime_error&) {
      // The pop-up may already be gone; nothing is left to dismiss.
    }
  }
}

bool comment_post(const PostWindow& window, const ControlPtr& comment, const Text& text, Host& host) {
  ControlPtr toast = open_actions(window, comment);
  const Text comment_name = translated(host, texts::kComment);
  find(toast, uia::ButtonControl, comment_name)->Click();
  ControlPtr box = find(window.control, uia::EditControl, comment_name);
  const platform::Deadline budget(timings::kCommentBudget);
  // A paste shows in the box only after a moment: each one is watched for
  // before the next, so that no late paste lands after the send.
  for (;;) {
    if (budget.expired()) {
      if (present(box)) box->SendKeys(Text(texts::kEsc));
      return false;
    }
    if (!present(box)) {  // not open yet: asked again, never waited for
      platform::pause(timings::kCommentBoxPoll);
      continue;
    }
    if (has_value(box)) break;
    host.set_clipboard_text(text);
    box->ShortcutPaste(true);
    const platform::Deadline landing(std::min(timings::kPasteLandWait, budget.remaining()));
    platform::poll_until(landing, timings::kPasteLandPoll, [&] { return present(box) && has_value(box); });
  }
  find(box->GetParentControl(), uia::ButtonControl, translated(host, texts::kSend))->Click();
  return true;
}

void open_sender_card(const PostWindow& window, const ControlPtr& post, const Text& sender) {
  ControlPtr button = find(post, uia::ButtonControl, sender);
  roll_below_tools(window, button, true);
  button->Click();
}

}  // namespace kx::uiwindows
