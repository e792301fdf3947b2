// One post of the Moments feed: its record read from the post item, and the
// actions on it (pictures opened in the viewer, like, comment, the sender's
// card).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "uiwindows/controls.hpp"

namespace kx::uiwindows {

// The post record as far as it has been read; a field stays empty until
// its step of the parse has run.
struct PostRecord {
  std::optional<bool> advertise;
  std::optional<Text> sender;
  std::optional<Text> content;
  std::optional<Text> time;
  std::optional<std::vector<ControlPtr>> pictures;
  std::optional<std::vector<Text>> comments;
  std::optional<Text> place;
  std::optional<std::vector<Text>> likes;
};

// The Moments window as a post sees it.
struct PostWindow {
  ControlPtr control;  // the window
  ControlPtr feed;     // the pane that holds the post list
  ControlPtr tools;    // the tool bar (its height sets the scroll margin)
};

// The post's comment button: it opens the post's action pop-up.
ControlPtr comment_button(const ControlPtr& post, Host& host);

// Reads the post into `record`, field by field in a fixed order; an error of
// a step leaves the later fields unread.
void parse_post(const ControlPtr& post, Host& host, PostRecord& record);

// Opens the picture in the client's viewer: scrolls it into view below the
// tool bar's margin, then clicks it.
void open_picture(const PostWindow& window, const ControlPtr& picture);

// Hands each picture chosen by `chosen` (position from 0) to `download`;
// an ordinary failure of one is logged and the next goes on.
void download_pictures(const std::vector<ControlPtr>& pictures, const std::function<bool(std::size_t)>& chosen,
                       const std::function<void(const ControlPtr&)>& download, Host& host);

// Likes the post, or takes the like back; Esc to the pop-up when the wanted
// button is not there.
void like_post(const PostWindow& window, const ControlPtr& comment, bool like, Host& host);

// Writes `text` as a comment and sends it; false when the input box did not
// take the text in time (the box then gets Esc).
bool comment_post(const PostWindow& window, const ControlPtr& comment, const Text& text, Host& host);

// Clicks the post's sender button after scrolling it into view, which opens
// the sender's profile card.
void open_sender_card(const PostWindow& window, const ControlPtr& post, const Text& sender);

}  // namespace kx::uiwindows
