// Soups per second of the soup search, and the share of each stage:
//
//   brevanor_soup_search [soups] [workers] [rule]
//
// First the whole search (every worker, census included) over the soups of
// a fixed seed at 50 %, under B3/S23 or the rule given; then the same soups again on one thread,
// stage by stage: the generations alone, the generations with the settle
// detection, and the census of the settled boards.
#include "app/SoupSearchAccess.h"
#include "engine/Rule.h"
#include "search/SoupSearch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    const std::int64_t soups = argc > 1 ? std::atoll(argv[1]) : 2000;
    const int workers = argc > 2 ? std::atoi(argv[2]) : 0; // 0: one per processor
    const SoupCensus census = CensusOfSoup;

    SearchSettings settings;
    if (argc > 3) {
        std::string error;
        const std::optional<Rule> rule = Rule::Parse(argv[3], error);
        if (!rule) {
            std::fprintf(stderr, "brevanor_soup_search: %s\n", error.c_str());
            return 2;
        }
        settings.Rule = rule->Table();
        std::printf("rule %s\n", rule->ToString().c_str());
    }
    settings.Seed = "bench";
    settings.Soups = soups;
    settings.Workers = workers;
    SoupSearch search(census);
    const auto start = std::chrono::steady_clock::now();
    search.Start(settings);
    while (search.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double seconds = SecondsSince(start);
    const SearchTally tally = search.Snapshot();
    std::printf("search: %lld soups, %s workers, %.2f s, %.0f soups/s, %.0f generations a soup, %lld not settled\n",
                (long long)tally.SoupsDone, workers > 0 ? std::to_string(workers).c_str() : "one a processor", seconds, double(tally.SoupsDone) / seconds,
                double(tally.Generations) / double(tally.SoupsDone), (long long)tally.NotSettled);

    // The stages on one thread, over a sample of the same soups.
    const std::int64_t sample = std::min<std::int64_t>(soups, 300);
    const SoupSource source(settings.Seed, settings.Density);
    const PackedRule rule(settings.Rule);
    if (!rule.Totalistic())
        std::printf("not totalistic: a decision diagram of %d nodes\n", rule.DiagramNodes());
    SoupRunner runner;
    std::vector<SoupRunner::Outcome> outcomes;
    auto t = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < sample; ++i)
        outcomes.push_back(runner.Run(source.Soup(i), rule, settings.GenerationLimit, [] { return false; }));
    const double settling = SecondsSince(t);
    t = std::chrono::steady_clock::now();
    std::int64_t sink = 0;
    for (std::int64_t i = 0; i < sample; ++i) {
        PackedBoard boards[2] = {source.Soup(i), {}};
        for (std::int64_t g = 0; g < outcomes[std::size_t(i)].Generations; ++g)
            rule.Advance(boards[g & 1], boards[(g + 1) & 1]);
        sink += LiveCells(boards[outcomes[std::size_t(i)].Generations & 1]);
    }
    const double generations = SecondsSince(t);
    t = std::chrono::steady_clock::now();
    for (const SoupRunner::Outcome &outcome : outcomes) {
        Plane board;
        UnpackBoard(outcome.Final, board);
        if (census)
            sink += std::int64_t(census(board, settings.Rule).size());
    }
    const double censusing = SecondsSince(t);
    const double total = settling + censusing;
    std::printf("one thread, %lld soups: %.0f soups/s; generations %.1f %%, settle detection %.1f %%, census %.1f %%"
                " (%.2f us a generation, %.2f ms a census)\n",
                (long long)sample, double(sample) / total, 100 * generations / total,
                100 * (settling - generations) / total, 100 * censusing / total,
                1e6 * generations / double(runner.GenerationsRun()), 1e3 * censusing / double(sample));
    return sink == -1;
}
