// The life rule over planes of the caller's own, apart from the board on
// show: for whatever looks ahead or back without touching CurrentPlane,
// NextPlane or the scan position (an animation's frames, the proof that a
// board repeats an earlier one).
#pragma once

#include "engine/Board.h"

// Fills next from current by the rule and the wrap-around of
// ComputeNextGeneration: the same cells, the same result. current and next
// must be different planes.
void AdvancePlane(const Plane &current, Plane &next);

// The number of live cells of plane.
int CountLiveCells(const Plane &plane);
