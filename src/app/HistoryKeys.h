// The Undo and Redo keys of the main window, and the end of a press on the
// board at the release of its last mouse button (see History.h).
//
// Undo is the platform's Undo key (Ctrl+Z); Redo is the platform's Redo key
// with Ctrl+Shift+Z and Ctrl+Y beside it, whichever of them the platform
// names. They reach the board's history wherever the keyboard focus is,
// except in a text box that the user types into: there every one of them is
// the box's own, for its own text. The read-only counter box keeps none of
// them. Held down, a key repeats, one step at a time.
#pragma once

class TForm1;

// Starts the board's history for form and binds the keys and the release.
// Call once, when form is made.
void AttachHistoryKeys(TForm1 *form);
