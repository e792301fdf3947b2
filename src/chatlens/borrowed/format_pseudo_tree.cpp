/*
 * Renders items as an indented text tree: a header line, one list control line, then one line per
 * visible item. The mode picks the list line and the item layout, and item_name and rect_text give
 * both layouts the same Name and Rect form.
 */
#include "chatlens/borrowed/format_pseudo_tree.hpp"

#include <vector>

#include "chatlens/borrowed/should_hide_sender_row.hpp"

namespace kx::chatlens {
namespace {

Text num(int v) { return py::from_int(v); }

Text rect_text(IRect r) { return U"Rect=(" + num(r.x1) + U"," + num(r.y1) + U"," + num(r.x2) + U"," + num(r.y2) + U")"; }

Text item_name(const PseudoItem& it) {
  // Line breaks become blanks, since an item must stay on one line of the output. A name that is
  // not empty ends in one blank, so "hi" prints as "hi " inside the quotes.
  Text n = py::strip(py::replace(it.name, U"\n", U" "));
  if (!n.empty()) n += U" ";
  return n;
}

Text message_line(const PseudoItem& it, const Text& indent) {
  Text line = indent + U"ListItemControl Name=\"" + item_name(it) + U"\" Class=\"" + it.class_name + U"\" Aid=\"" +
              it.aid + U"\"";
  // A nickname row is itself the sender, so it gets no Sender field even if its extras hold one.
  const Text sender = it.kind == U"sender" ? Text() : it.extras.get_text("sender");
  if (!sender.empty()) line += U" Sender=\"" + sender + U"\"";
  return line + U" Side=\"" + it.side + U"\" " + rect_text(it.rect);
}

Text session_line(const PseudoItem& it, const Text& indent) {
  Text line = indent + U"ListItemControl Name=\"" + item_name(it) + U"\" Class=\"" + it.class_name + U"\" Aid=\"" +
              it.aid + U"\"";
  if (it.selected) line += U" Selected=True";
  return line + U" " + rect_text(it.rect);
}

}  // namespace

Text format_pseudo_tree(const Items& items, TextView mode, IRect list_rect, TextView indent) {
  // Any mode other than "session" gets the message layout, but rows are hidden only when the mode
  // is exactly "message".
  const bool session = mode == U"session";
  // Holds pointers into items, which are valid only while the caller's list is alive and
  // unchanged.
  std::vector<const PseudoItem*> visible;
  for (const PseudoItem& it : items)
    if (mode != U"message" || !should_hide_sender_row(it)) visible.push_back(&it);
  std::vector<Text> lines;
  // The count covers the visible rows, not the whole input list.
  lines.push_back(U"# 伪控件树 mode=" + Text(mode) + U"  items=" + num(static_cast<int>(visible.size())) +
                  U"  （Vodizu 近似，Class/Aid 非真实 UIA）");
  lines.push_back(Text(indent) +
                  (session ? U"ListControl Name=\"会话(视觉)\" Class=\"Vodizu::XTableView\" Aid=\"session_list\" "
                           : U"ListControl Name=\"消息(视觉)\" Class=\"Vodizu::RecyclerListView\" Aid=\"chat_message_list\" ") +
                  rect_text(list_rect));
  const Text item_indent = Text(indent) + U"  ";
  for (const PseudoItem* it : visible) lines.push_back(session ? session_line(*it, item_indent) : message_line(*it, item_indent));
  // The lines are joined without a line break at the end.
  return py::join(U"\n", lines);
}

}  // namespace kx::chatlens
