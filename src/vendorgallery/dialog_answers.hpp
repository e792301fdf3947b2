// What the save dialog is told besides Save: the file name box read and
// rewritten through the clipboard, the replace prompt declined, and the
// dialog cancelled. None of these ever lets a file be overwritten.
#pragma once

#include "platform/platform.hpp"

namespace kx::vendorgallery {

using kx::platform::Hwnd;
using kx::platform::Text;

// Ctrl+C in the dialog and the clipboard's text, unchanged (not trimmed);
// empty when nothing could be copied.
Text read_file_name(Hwnd dialog);

// Puts `name` into the dialog's focused file name box (Ctrl+A, Ctrl+V of
// the name on the clipboard) and reads it back. Whether the box now holds
// exactly `name`.
bool enter_file_name(Hwnd dialog, const Text& name);

// What became of the dialog after Save.
enum class AfterSave {
  saved,             // it went
  replace_declined,  // it asked to replace a file, and was told No
  still_open,        // neither, within the wait: the Save did not take
};

// Waits briefly after Save for the dialog to go or for its "confirm
// replace" prompt; a prompt is answered No (the old file stays).
AfterSave await_save(Hwnd dialog);

// Cancel (id 2), else WM_CLOSE; waits for the dialog to go.
void cancel_dialog(Hwnd dialog);

}  // namespace kx::vendorgallery
