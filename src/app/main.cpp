// Process entry; the exit code is 0 once the window has come up, 1 when it
// cannot (see Entry.h).
#include "app/Entry.h"

int main(int, char **argv) { return RunBrevanor(argv[0]); }
