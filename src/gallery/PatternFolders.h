// Where the pattern collection lives.
//
// The classic patterns are installed with the program in the data folder
// that the freedesktop conventions name (/usr/share/brevanor/patterns, or
// under /usr/local/share, or the user's ~/.local/share), and are found
// there through QStandardPaths; a program run from its build tree, with no
// collection installed, finds the one in its source tree. The user's own
// patterns live in the program's data folder under the user's home
// (~/.local/share/Brevanor/patterns), made when the first one is saved.
#pragma once

#include <QString>

// The folder of the classic collection, one folder a kind inside it.
QString ClassicPatternFolder();

// The folder of the user's own patterns; it may not exist yet.
QString UserPatternFolder();
