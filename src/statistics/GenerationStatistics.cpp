#include "statistics/GenerationStatistics.h"

bool GenerationStatistics::RecordGeneration(bool boardUnchanged)
{
    const bool proven =
        BoardOnShow.RecordGeneration(CurrentPlane, NextPlane, SimulationState.GenerationCount, boardUnchanged);
    ++Recorded;
    return proven && StopOnSettling;
}

bool GenerationStatistics::FollowBoardOnShow()
{
    return BoardOnShow.FollowBoard(CurrentPlane, SimulationState.GenerationCount);
}
