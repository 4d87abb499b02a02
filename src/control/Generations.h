// The generation cycle and the run loop.
//
// One generation: count it, compute it, paint what it changes, commit it,
// show the count, pause. The run loop repeats that until StopRequested is
// set, letting every pending window event through between two generations,
// so the handlers of the window run there, never inside a generation.
#pragma once

class GenerationStatistics;

// One generation in six steps: GenerationCount + 1 (wrapping from 2147483647
// to -2147483648), ComputeNextGeneration, PaintChangedCells (then its
// statistics recorded, if any are fed, which may request a stop:
// GenerationStatistics.h), CommitGeneration, the count in decimal into the
// counter box, and a pause of StepDelayMs milliseconds (a yield at 0).
// Handles no window event.
void RunOneGeneration();

// Runs generations, with a pass over the pending window events after each,
// until StopRequested is set; tests the flag before every generation. A call
// while a loop is already running returns at once and leaves that loop to go
// on, so Run clicks during a run never nest.
void RunUntilStopped();

// True while a run loop is going.
bool IsRunning();

// Shows GenerationCount in the counter box as a generation does (ShowCount),
// on screen with the board's next flush.
void ShowCountInCounterBox();

// The statistics that each generation is recorded in from now on, or none
// (null). Their owner feeds them for as long as it lives.
void FeedGenerationStatistics(GenerationStatistics *statistics);
