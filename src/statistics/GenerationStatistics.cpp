#include "statistics/GenerationStatistics.h"

namespace {

bool StopOnSettling = false;
std::uint64_t Recorded = 0;

} // namespace

BoardSeries &BoardStatistics()
{
    // Made on first use: its tables are only as large as a series needs.
    static BoardSeries series;
    return series;
}

bool RecordGenerationStatistics(bool boardUnchanged)
{
    const bool proven =
        BoardStatistics().RecordGeneration(CurrentPlane, NextPlane, SimulationState.GenerationCount, boardUnchanged);
    ++Recorded;
    return proven && StopOnSettling;
}

bool FollowBoardOnShow()
{
    return BoardStatistics().FollowBoard(CurrentPlane, SimulationState.GenerationCount);
}

void SetStopWhenSettled(bool on)
{
    StopOnSettling = on;
}

bool StopWhenSettled()
{
    return StopOnSettling;
}

std::uint64_t GenerationsRecorded()
{
    return Recorded;
}

