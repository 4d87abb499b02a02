// A series of generations: the board at its start and each generation that
// followed, with the live cells, births and deaths of each, and where the
// board first repeats.
//
// A series starts at every change of the board that is not a generation (a
// reset, a conversion, a load, a press, an undo) and at every change of the
// rule: whichever call first sees a board, a generation number or a
// GenerationRule() other than those last recorded starts a new one from it.
// The start board is a line of its own, with no births or deaths. Once the
// repetition is proven, everything after it repeats with the period, so
// only the generations up to the proof are kept and later ones are read
// from the cycle: the memory a settled series holds stays as it is however
// long the run goes on.
#pragma once

#include "engine/Board.h"
#include "statistics/PlaneHash.h"
#include "statistics/SettleDetector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GenerationFigures {
    std::uint16_t Population = 0;
    std::uint16_t Births = 0;
    std::uint16_t Deaths = 0;
};

struct Settling {
    enum Kinds { DiedOut, Still, Periodic };
    Kinds Kind = Periodic;
    std::int64_t Period = 0;
    // The number of the cycle's first generation, and of the one whose
    // board proved the repetition, as the counter box shows them.
    std::int32_t FromGeneration = 0;
    std::int32_t ProvenAtGeneration = 0;
};

// "Died out at generation g", "Still from generation g" or
// "Period p from generation g".
std::string DescribeSettling(const Settling &settling);

class BoardSeries
{
public:
    // tableGenerations: see SettleDetector.
    explicit BoardSeries(std::int64_t tableGenerations = SettleDetector::DefaultTableGenerations);

    // One generation, numbered generation, from before to after. Starts a
    // series from before (numbered generation - 1) if before is not the
    // board last recorded. Returns true when after proves the repetition.
    // With beforeUnchanged, the caller knows that before is the board last
    // recorded, if the number follows on, and before is not compared.
    bool RecordGeneration(const Plane &before, const Plane &after, std::int32_t generation,
                          bool beforeUnchanged = false);

    // The board on show, numbered generation, outside any generation: starts
    // a series from it unless it is the board last recorded. Returns true if
    // it did.
    bool FollowBoard(const Plane &board, std::int32_t generation);

    // Whether board, numbered generation, is the board last recorded, under
    // the same rule.
    bool IsLastRecorded(const Plane &board, std::int32_t generation) const;

    bool HasSeries() const { return Started; }
    // Boards in the series: the start and each generation after it.
    std::int64_t Length() const { return Boards; }
    // The number of board index (0 the start), wrapping as the count does.
    std::int32_t GenerationAt(std::int64_t index) const;
    GenerationFigures At(std::int64_t index) const;
    GenerationFigures Last() const { return At(Boards - 1); }
    // The fewest and most live cells over the boards [from, to), from < to.
    std::pair<int, int> PopulationRange(std::int64_t from, std::int64_t to) const;
    int MostPopulation() const { return Most; }

    std::optional<Settling> Settled() const;

    // Counts every change: a generation recorded or a series started.
    std::uint64_t Revision() const { return Changes; }

    // The CSV lines of boards [from, to), appended to out:
    // "generation,population,births,deaths", one a board.
    void AppendCsv(std::int64_t from, std::int64_t to, std::string &out) const;
    static constexpr const char *CsvHeader = "generation,population,births,deaths\n";

    std::size_t MemoryBytes() const;

private:
    void StartSeries(const Plane &board, std::int32_t generation);
    void Keep(const GenerationFigures &figures);
    // Where the figures of index are kept.
    std::int64_t KeptIndex(std::int64_t index) const;
    std::pair<int, int> KeptRange(std::int64_t from, std::int64_t to) const;

    static constexpr std::int64_t BlockSize = 256;

    SettleDetector Detector;
    bool Started = false;
    // The board last recorded, and the rule of the series.
    FollowedPlane Recorded;
    Rule SeriesRule;
    std::int32_t LastGeneration = 0;
    std::int32_t StartGeneration = 0;
    std::int64_t Boards = 0;
    std::uint64_t Changes = 0;
    int Most = 0;
    std::vector<GenerationFigures> Kept;
    // The fewest and most live cells of each BlockSize kept figures.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Blocks;
    // Over one period of the cycle, once settled.
    std::pair<int, int> CycleRange{0, 0};
};
