// Engine figures over a fixed start board: a board file (100 lines of 100
// characters, '.' dead and 'O' alive, line k being row k) or else a seeded
// random soup.
//
//   brevanor_bench [benchmark options] [BOARD_FILE]
//       times one generation (ComputeNextGeneration, the changed-cell walk,
//       CommitGeneration) and each of its parts, in ns per generation, and
//       a generation with the statistics that the cycle records.
//   brevanor_bench --generations N [BOARD_FILE]
//       runs exactly N generations once, untimed, then prints the final board
//       in the file's form and its population on a line of its own; so the
//       result can be compared with any other Life engine, and the
//       instructions counted under callgrind. The mean time per generation
//       goes to standard error.
//   brevanor_bench --rule RULE ...
//       the same under another rule than B3/S23 (any notation Rule::Parse
//       reads: B36/S23, B3/S2-i34q, HighLife).
#include "engine/Board.h"
#include "BoardFile.h"
#include "statistics/BoardSeries.h"
#include "statistics/GenerationStatistics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Generations before the evolving benchmarks start their round again, so
// that from the start board they keep measuring a live soup rather than its
// ash. Their argument is the generation of the start board that each round
// starts from: 0 for the soup, 3000 for what it has settled into.
constexpr int GenerationsPerRestart = 1000;
constexpr int SettledGeneration = 3000;

Plane StartBoard = {};

// Changed cells seen by the last walk; global so that the walk is not
// optimised away.
int ChangedCells = 0;
// All changed cells seen since the last LayRoundStart.
std::int64_t AllChangedCells = 0;

// The start board from the file argument, if any, or else the seeded soup.
bool ReadStartBoard(const char *path)
{
    if (path)
        return ReadBoardFile(path, StartBoard);
    LaySeededSoup();
    std::memcpy(StartBoard, CurrentPlane, sizeof StartBoard);
    return true;
}

void LayStartBoard()
{
    std::memcpy(CurrentPlane, StartBoard, sizeof CurrentPlane);
    std::memset(NextPlane, 0, sizeof NextPlane);
}

void WalkChangedCells()
{
    int changed = 0;
    ForEachChangedCell([&](int, int) { ++changed; });
    ChangedCells = changed;
    AllChangedCells += changed;
}

// One generation as the generation cycle runs it, with an empty painter.
void AdvanceOneGeneration()
{
    ComputeNextGeneration();
    WalkChangedCells();
    CommitGeneration();
}

// The board of generation from of the start board, where a round starts.
Plane RoundStart = {};

void LayRoundStart(std::int64_t from)
{
    LayStartBoard();
    for (std::int64_t i = 0; i < from; ++i)
        AdvanceOneGeneration();
    std::memcpy(RoundStart, CurrentPlane, sizeof RoundStart);
    AllChangedCells = 0;
}

// Runs generations in rounds from RoundStart, numbered from 0, as
// generation() advances them; then reports the mean changed cells.
template <typename Generation>
void RunRounds(benchmark::State &state, Generation generation)
{
    LayRoundStart(state.range(0));
    int round = GenerationsPerRestart;
    for (auto _ : state) {
        if (round == GenerationsPerRestart) {
            round = 0;
            std::memcpy(CurrentPlane, RoundStart, sizeof CurrentPlane);
            SimulationState.GenerationCount = 0;
        }
        ++round;
        ++SimulationState.GenerationCount;
        generation();
    }
    state.counters["changed_cells"] = double(AllChangedCells) / double(state.iterations());
}

void BM_Generation(benchmark::State &state)
{
    RunRounds(state, AdvanceOneGeneration);
}
BENCHMARK(BM_Generation)->Arg(0)->Arg(SettledGeneration);

void BM_ComputeNextGeneration(benchmark::State &state)
{
    LayStartBoard();
    for (auto _ : state) {
        ComputeNextGeneration();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeNextGeneration);

void BM_ChangedCellWalk(benchmark::State &state)
{
    // The walk's cost follows the number of changed cells: take the start
    // board's first generation.
    LayStartBoard();
    ComputeNextGeneration();
    for (auto _ : state) {
        WalkChangedCells();
        benchmark::ClobberMemory();
    }
    state.counters["changed_cells"] = ChangedCells;
}
BENCHMARK(BM_ChangedCellWalk);

void BM_CommitGeneration(benchmark::State &state)
{
    LayStartBoard();
    ComputeNextGeneration();
    for (auto _ : state) {
        CommitGeneration();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CommitGeneration);

// One generation as BM_Generation, with the statistics the generation cycle
// records between the painting and the commit: the difference between the
// two is what the statistics cost a generation.
void BM_GenerationWithStatistics(benchmark::State &state)
{
    GenerationStatistics statistics;
    RunRounds(state, [&statistics] {
        ComputeNextGeneration();
        WalkChangedCells();
        statistics.RecordGeneration();
        CommitGeneration();
    });
}
BENCHMARK(BM_GenerationWithStatistics)->Arg(0)->Arg(SettledGeneration);

int Usage()
{
    std::fprintf(stderr, "usage: brevanor_bench [--rule RULE] [benchmark options] [BOARD_FILE]\n"
                         "       brevanor_bench [--rule RULE] --generations N [BOARD_FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--rule") == 0) {
        std::string error;
        const std::optional<Rule> rule = Rule::Parse(argv[2], error);
        if (!rule) {
            std::fprintf(stderr, "brevanor_bench: %s\n", error.c_str());
            return 2;
        }
        SetGenerationRule(*rule);
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--generations") == 0) {
        if (argc < 3 || argc > 4)
            return Usage();
        char *end = nullptr;
        const long generations = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || generations < 0)
            return Usage();
        if (!ReadStartBoard(argc == 4 ? argv[3] : nullptr))
            return 1;
        LayStartBoard();
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < generations; ++i) {
            ++SimulationState.GenerationCount;
            AdvanceOneGeneration();
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        WriteBoard(stdout);
        // The mean over exactly these generations, apart from the board, so
        // that the output compares as it is.
        if (generations > 0)
            std::fprintf(stderr, "engine-ns-per-generation %.0f\n", took.count() / double(generations));
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    if (argc > 2)
        return Usage();
    if (!ReadStartBoard(argc == 2 ? argv[1] : nullptr))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
