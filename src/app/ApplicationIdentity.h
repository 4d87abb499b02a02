// Who the program is to the desktop: its name, version, window icon and the
// id of its launcher entry, which desktops use to match the window to the
// entry and its icon.
#pragma once

// Sets the application's name ("Brevanor", also the title of its message
// boxes), its organization (also "Brevanor", the folder of its settings
// file), version, window icon and desktop file name. Call it after the
// application object exists and before the first window is created, since
// the X11 window class is taken from the name then.
void SetApplicationIdentity();
