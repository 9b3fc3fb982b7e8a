// solitaire-solve: the solver's verdict on seeded deals, one line per deal and
// a summary (share decided, share winnable, median, 90th percentile and longest time).
//
//   solitaire-solve --game klondike|vegas|... --seed N [--count K] [--seconds S] [--positions P]
//
// Deal i is the deal a new table makes with the engine's random source seeded
// with N + i (the same as `solitaire --seed N+i --scene <game>`).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "menus/SolvableGames.h"
#include "tools/solve/TableDeals.h"

namespace {

const char* USAGE =
    "usage: solitaire-solve --game NAME --seed N [--count K] [--seconds S] [--positions P]\n"
    "games:";

bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end && end != text && *end == '\0' && value >= 0;
}

const char* verdictName(solver::Verdict verdict) {
    switch (verdict) {
        case solver::Verdict::Winnable: return "winnable";
        case solver::Verdict::NotWinnable: return "not-winnable";
        case solver::Verdict::Unknown: return "unknown";
    }
    return "unknown";
}

// The nearest-rank percentile of sorted times: the shortest time that at least
// `percent` of the deals took no longer than (bench/solvers.sh merges runs the same way).
double percentile(const std::vector<double>& sorted, double percent) {
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "solitaire-solve: %s\n", problem);
    std::fprintf(stderr, "%s", USAGE);
    for (const SolvableGame& game : solvableGames()) std::fprintf(stderr, " %s", game.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string gameName;
    double seed = -1, count = 1;
    solver::Limits limits;
    // The time bound decides what a deal may take here, unless --positions is given:
    // a fast game reaches the search's own default count well within its seconds.
    limits.maxPositions = 50'000'000;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") return usage(nullptr), 0;
        if (i + 1 >= argc) return usage(("missing value after " + option).c_str());
        const char* value = argv[++i];
        double number = 0;
        if (option == "--game") {
            gameName = value;
        } else if (option == "--seed" && parseNumber(value, number) && number <= 4294967295.0) {
            seed = number;
        } else if (option == "--count" && parseNumber(value, number) && number >= 1) {
            count = number;
        } else if (option == "--seconds" && parseNumber(value, number) && number > 0) {
            limits.maxSeconds = number;
        } else if (option == "--positions" && parseNumber(value, number) && number >= 1) {
            limits.maxPositions = static_cast<std::size_t>(number);
        } else {
            return usage(("bad option or value: " + option + " " + value).c_str());
        }
    }
    const SolvableGame* game = findSolvableGame(gameName);
    if (!game) return usage(gameName.empty() ? "--game is required" : ("unknown game " + gameName).c_str());
    if (seed < 0) return usage("--seed is required");

    std::string error;
    if (!solve::startEngine(&error)) {
        std::fprintf(stderr, "solitaire-solve: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<model::Rules> rules = game->rules();
    const std::unique_ptr<solver::GameTraits> traits = game->traits();
    std::vector<double> times;
    int winnable = 0, lost = 0, unknown = 0, invalidLines = 0;
    const auto deals = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < deals; ++i) {
        const uint32_t dealSeed = static_cast<uint32_t>(seed) + i;
        const std::optional<model::Table> deal = solve::dealOf(game->name, dealSeed);
        if (!deal) {
            std::fprintf(stderr, "solitaire-solve: no table of %s could be made\n", game->name.c_str());
            return 1;
        }
        const model::Table& table = *deal;
        const solver::Answer answer = solver::solve(*rules, *traits, table, limits);
        // A winning line is checked move by move against the rules, to the won game.
        if (answer.verdict == solver::Verdict::Winnable) {
            model::Table replay = table;
            bool legal = true;
            for (const model::Move& move : answer.line) {
                if (!rules->canMove(replay, move)) {
                    legal = false;
                    break;
                }
                rules->apply(replay, move);
            }
            if (!legal || !rules->isWon(replay)) {
                std::fprintf(stderr, "solitaire-solve: the line found for seed %u does not win\n", dealSeed);
                ++invalidLines;
            }
        }
        std::printf("%s seed %u: %s, %zu moves, %zu positions, %.1f ms\n", game->name.c_str(), dealSeed,
                    verdictName(answer.verdict), answer.line.size(), answer.positions, answer.seconds * 1000);
        times.push_back(answer.seconds);
        if (answer.verdict == solver::Verdict::Winnable) ++winnable;
        else if (answer.verdict == solver::Verdict::NotWinnable) ++lost;
        else ++unknown;
    }
    solve::stopEngine();
    std::sort(times.begin(), times.end());
    const double median = percentile(times, 50), ninetieth = percentile(times, 90), longest = times.back();
    const double n = static_cast<double>(deals);
    std::printf("%s: %u deals, %.1f%% decided (%.1f%% winnable, %.1f%% not winnable, %.1f%% unknown), "
                "median %.1f ms, 90th percentile %.1f ms, longest %.1f ms\n",
                game->name.c_str(), deals, 100.0 * (winnable + lost) / n, 100.0 * winnable / n, 100.0 * lost / n,
                100.0 * unknown / n, median * 1000, ninetieth * 1000, longest * 1000);
    if (invalidLines > 0) {
        std::printf("%s: %d winning lines do not win\n", game->name.c_str(), invalidLines);
        return 1;
    }
    return 0;
}
