/*
 * Converts whole Python lists of boxes and items to C++ records and carries a pass's results back.
 * The loaders fill two parallel vectors, so position i in `objects` is the Python object that
 * record i was read from, and the writing functions depend on that pairing. Results return as a
 * new list, as records added to or reordered within the caller's list, or as changed fields on the
 * caller's objects.
 */
#include "bindings/chatlens/record_lists.hpp"

#include <variant>

namespace kx::bind::chatlens {
namespace kc = kx::chatlens;

PyBoxes load_boxes(pyb::handle seq) {
  PyBoxes out;
  if (!seq || seq.is_none()) return out;
  // Text is a sequence in Python too, so it is ruled out by name; otherwise "ab" would be walked
  // as two boxes.
  if (!pyb::isinstance<pyb::sequence>(seq) || pyb::isinstance<pyb::str>(seq))
    throw pyb::type_error("boxes must be a sequence of OcrBox or None");
  for (pyb::handle h : pyb::reinterpret_borrow<pyb::sequence>(seq)) {
    pyb::object box = pyb::reinterpret_borrow<pyb::object>(h);
    if (pyb::hasattr(box, "text") && box.attr("text").is_none()) {
      // Read a missing text as the empty text, on a copy of the record.
      pyb::object empty_text = pyb::module_::import("dataclasses").attr("replace")(box, pyb::arg("text") = "");
      out.boxes.push_back(load_ocr_box(empty_text));
    } else {
      out.boxes.push_back(load_ocr_box(box));
    }
    // The caller's own object is kept even when the record was read from the copy, so
    // `box_objects` never returns the copy.
    out.objects.push_back(std::move(box));
  }
  return out;
}

pyb::list box_objects(const PyBoxes& boxes, const kc::BoxIndices& indices) {
  pyb::list out;
  // `at` checks the range, and a negative index becomes a huge unsigned one, so it throws too.
  for (int i : indices) out.append(boxes.objects.at(static_cast<std::size_t>(i)));
  return out;
}

// Unlike `load_boxes`, None is refused here with a TypeError.
PyItems load_items(pyb::handle seq) {
  if (!seq || !pyb::isinstance<pyb::sequence>(seq) || pyb::isinstance<pyb::str>(seq))
    throw pyb::type_error("items must be a sequence of PseudoItem");
  PyItems out;
  for (pyb::handle h : pyb::reinterpret_borrow<pyb::sequence>(seq)) {
    out.objects.push_back(pyb::reinterpret_borrow<pyb::object>(h));
    out.items.push_back(load_pseudo_item(h));
  }
  return out;
}

pyb::list require_list(pyb::handle obj, const char* what) {
  if (!obj || !pyb::isinstance<pyb::list>(obj)) throw pyb::type_error(std::string(what) + " must be a list");
  return pyb::reinterpret_borrow<pyb::list>(obj);
}

pyb::list slots_to_list(const kc::ItemSlots& slots, const PyItems& input) {
  pyb::list out;
  for (const kc::ItemSlot& slot : slots) {
    if (const auto* index = std::get_if<std::size_t>(&slot))
      out.append(input.objects.at(*index));
    else
      out.append(make_pseudo_item(std::get<kc::PseudoItem>(slot)));
  }
  return out;
}

void append_new_items(pyb::list target, const kc::Items& items, std::size_t from) {
  for (std::size_t i = from; i < items.size(); ++i) target.append(make_pseudo_item(items[i]));
}

// Positions below n stand for the caller's objects and the rest for new records: with two objects
// and three items, the order {2, 0, 1} puts the new record first.
void refill_in_order(pyb::list target, const PyItems& input, const kc::Items& items,
                     const std::vector<std::size_t>& order) {
  const std::size_t n = input.objects.size();
  std::vector<pyb::object> all(input.objects.begin(), input.objects.end());
  for (std::size_t i = n; i < items.size(); ++i) all.push_back(make_pseudo_item(items[i]));
  pyb::list ordered;
  for (std::size_t i : order) ordered.append(all.at(i));
  // Assigning to the full slice keeps the list's identity and allows a different length. It comes
  // last, so an error while building `ordered` leaves the caller's list as it was.
  target[pyb::slice(0, static_cast<pyb::ssize_t>(pyb::len(target)), 1)] = ordered;
}

// `items` must still begin with the loaded items in their loaded order, since entries are paired
// by position without a range check.
void write_back_changed_fields(const PyItems& input, const kc::Items& items) {
  for (std::size_t i = 0; i < input.objects.size(); ++i) {
    const kc::PseudoItem& before = input.items[i];
    const kc::PseudoItem& after = items[i];
    if (before == after) continue;
    // Only the fields the pass changed: a real-valued rect the pass left
    // alone keeps its own numbers.
    const pyb::object& obj = input.objects[i];
    if (after.name != before.name) obj.attr("name") = pyb::cast(after.name);
    if (after.class_name != before.class_name) obj.attr("class_name") = pyb::cast(after.class_name);
    if (after.aid != before.aid) obj.attr("aid") = pyb::cast(after.aid);
    if (after.side != before.side) obj.attr("side") = pyb::cast(after.side);
    if (!(after.rect == before.rect)) obj.attr("rect") = pyb::cast(after.rect);
    if (after.selected != before.selected) obj.attr("selected") = pyb::bool_(after.selected);
    if (after.kind != before.kind) obj.attr("kind") = pyb::cast(after.kind);
  }
}

}  // namespace kx::bind::chatlens
