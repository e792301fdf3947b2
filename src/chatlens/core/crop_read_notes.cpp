/*
 * Keeps one non-owning pointer per thread; whoever opens notes must restore the returned pointer
 * before its own vector goes.
 */
#include "chatlens/core/crop_read_notes.hpp"

namespace kx::chatlens {
namespace {

thread_local CropReadNotes* open_notes = nullptr;

}  // namespace

CropReadNotes* open_crop_read_notes() { return open_notes; }

CropReadNotes* set_crop_read_notes(CropReadNotes* notes) {
  CropReadNotes* before = open_notes;
  open_notes = notes;
  return before;
}

}  // namespace kx::chatlens
