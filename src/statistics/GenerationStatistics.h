// The statistics of the board on show: its one series (BoardSeries.h), fed
// by the generation cycle, and the "Stop when settled" setting.
//
// With "Stop when settled" on, a run stops at the generation whose board
// proves the repetition: normally the first generation whose board equals
// an earlier one of the series (for a series that has not repeated within
// its first 2^18 generations, the later one at which Brent's method meets
// it; see SettleDetector.h). The proof comes once a series: a run started
// again after it goes on.
#pragma once

#include "statistics/BoardSeries.h"

#include <cstdint>

class GenerationStatistics
{
public:
    // The series of the board on show.
    BoardSeries &Series() { return BoardOnShow; }
    const BoardSeries &Series() const { return BoardOnShow; }

    // The one call of each generation, between ComputeNextGeneration and
    // CommitGeneration: records the generation from CurrentPlane to
    // NextPlane, numbered GenerationCount. Returns true when the run is to
    // stop here: this generation proved the repetition and "Stop when
    // settled" is on. With boardUnchanged, the caller knows that nothing but
    // generations has written CurrentPlane since the last call, and it is
    // not compared with the board recorded.
    bool RecordGeneration(bool boardUnchanged = false);

    // Starts a series from the board on show if it changed since the last
    // record (see BoardSeries::FollowBoard). Returns true if it did.
    bool FollowBoardOnShow();

    // "Stop when settled"; off at start.
    void SetStopWhenSettled(bool on) { StopOnSettling = on; }
    bool StopWhenSettled() const { return StopOnSettling; }

    // Generations recorded since these statistics were made, for their rate.
    std::uint64_t GenerationsRecorded() const { return Recorded; }

private:
    BoardSeries BoardOnShow;
    bool StopOnSettling = false;
    std::uint64_t Recorded = 0;
};
