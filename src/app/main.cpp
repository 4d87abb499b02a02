// Process entry; the exit code is 0 whatever happens (see Entry.h).
#include "Entry.h"

int main(int, char **argv) { return RunBrevanor(argv[0]); }
