// Boards as text files, the form other Life programs read and write: 100
// lines of 100 characters, '.' dead and 'O' alive, line k being row k and
// character j of it column j.
#pragma once

#include "engine/Board.h"

#include <cstdio>

// Reads path into board. False, with a message on stderr, when the file
// cannot be read or is not exactly that form (blank lines after the last row
// are allowed).
bool ReadBoardFile(const char *path, Plane &board);

// Writes CurrentPlane in the file form, then its population on a line of its
// own.
void WriteBoard(std::FILE *out);

// Lays a repeatable random soup into CurrentPlane, the same one every time.
void LaySeededSoup();
