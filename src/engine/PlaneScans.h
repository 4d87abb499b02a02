// Which scans a rule's stepper may take: the fastest the processor has
// (SSSE3 where it has it), or the portable row scan, which tests choose to
// check it on any processor. Conway's rule has one scan either way.
#pragma once

enum class PlaneScans { Fastest, Portable };
