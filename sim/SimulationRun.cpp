// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationRun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <system_error>

#include "Backtest.h"
#include "JsonString.h"
#include "PermanenceInput.h"
#include "PermanenceReader.h"
#include "RandomRun.h"
#include "journal/SystemErrorText.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Histogram bins at most; fewer when the results span fewer pieces.
constexpr std::uint64_t Bins = 40;

EveningLimits limitsOf(const SimulationRun::Inputs& inputs)
{
    EveningLimits limits;
    limits.lossLimit = inputs.lossLimit;
    limits.winTarget = inputs.winTarget;
    limits.coupLimit = EveningLimits::coupLimitOf(inputs.coups);
    return limits;
}

// The options of RandomRun for the inputs.
RandomRun::Options randomOptions(const SimulationRun::Inputs& inputs, const std::atomic<bool>& stop)
{
    RandomRun::Options options;
    options.coups = inputs.coups;
    options.sessions = inputs.evenings;
    options.seed = inputs.seed;
    options.threads = inputs.threads;
    options.startBalance = inputs.startBalance;
    options.limits.lossLimit = inputs.lossLimit;
    options.limits.winTarget = inputs.winTarget;
    options.stop = &stop;
    return options;
}

// A random evening played again by RandomRun for its balance path; nothing
// when stopped.
std::optional<SimulationRun::Path> playRandomEvening(const SimulationRun::Inputs& inputs, std::uint64_t evening,
                                                     const std::atomic<bool>& stop)
{
    BalancePath balances(inputs.startBalance);
    const std::optional<SessionStatistics> played =
        RandomRun::playSessionAgain(randomOptions(inputs, stop), evening, balances);
    if (!played) {
        return std::nullopt;
    }
    return SimulationRun::Path{evening, played->net(), played->coups(), balances.points()};
}

// Where an evening of a file lies in its results: from its first result to
// its last, with the resets between them. Resets before its first result
// change nothing: the evening starts from a fresh game.
struct Span {
    const std::vector<Number>* numbers = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<Span> cutIntoEvenings(const std::vector<std::vector<Number>>& files, std::uint64_t length)
{
    std::vector<Span> evenings;
    for (const std::vector<Number>& numbers : files) {
        std::uint64_t inEvening = length;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (numbers[i] == PermanenceReader::ResetMark) {
                continue;
            }
            if (inEvening == length) {
                evenings.push_back(Span{&numbers, i, i});
                inEvening = 0;
            }
            ++inEvening;
            evenings.back().end = i + 1;
        }
    }
    return evenings;
}

// An evening of a file played again by Backtest for its balance path;
// nothing when stopped.
std::optional<SimulationRun::Path> playFileEvening(const SimulationRun::Inputs& inputs, const Span& span,
                                                   std::uint64_t evening, const std::atomic<bool>& stop)
{
    BalancePath balances(inputs.startBalance);
    Backtest backtest({inputs.startBalance, limitsOf(inputs), inputs.coups, nullptr, nullptr});
    backtest.setStop(&stop);
    const std::span<const Number> results(span.numbers->data() + span.begin, span.end - span.begin);
    if (!backtest.playNumbers(results, {}, nullptr, &balances)) {
        return std::nullopt;
    }
    backtest.finish();
    const SessionStatistics& played = backtest.statistics();
    return SimulationRun::Path{evening, played.net(), played.coups(), balances.points()};
}

// Reads a file whole, in any layout PermanenceText reads, turned round when
// it lists its newest number first. A German message when it cannot be
// read, naming the file, and the line and column where a token is no
// roulette number. Its warnings were shown when it was chosen.
std::string readFile(const std::string& path, bool newestFirst, std::vector<Number>& numbers,
                     const std::atomic<bool>& stop)
{
    PermanenceInput input;
    if (!input.read(path, newestFirst)) {
        return input.refusal(path);
    }
    if (!stop) {
        numbers.insert(numbers.end(), input.numbers.begin(), input.numbers.end());
    }
    return {};
}

// The evening of nearest rank `rank` (from 1) among the net results: among
// evenings of the same result, in the order of the evenings, as a stable
// sort would rank them. `scratch` holds the results in any order; a copy
// rather than a sorted list of (result, evening) pairs halves the memory.
std::uint64_t eveningOfRank(const std::vector<Pieces>& nets, std::vector<Pieces>& scratch, std::size_t rank)
{
    std::nth_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(rank - 1), scratch.end());
    const Pieces net = scratch[rank - 1];
    const auto below = static_cast<std::size_t>(std::count_if(nets.begin(), nets.end(), [net](Pieces n) { return n < net; }));
    std::size_t tie = rank - 1 - below;
    for (std::uint64_t i = 0; i < nets.size(); ++i) {
        if (nets[i] == net && tie-- == 0) {
            return i;
        }
    }
    return nets.size() - 1;  // not reached: the rank-th smallest is among them
}

// The five evenings drawn and the histogram, from every evening's net
// result; false when stopped.
bool describe(const std::vector<Pieces>& nets,
              const std::function<std::optional<SimulationRun::Path>(std::uint64_t)>& replay,
              SimulationRun::Result& result)
{
    if (nets.empty()) {
        return true;
    }
    std::vector<Pieces> scratch = nets;
    const auto n = static_cast<double>(nets.size());
    for (std::size_t k = 0; k < SimulationRun::PathPercentiles.size(); ++k) {
        // Nearest rank, as the percentiles of the figures.
        const auto rank = static_cast<std::size_t>(
            std::clamp(std::ceil(SimulationRun::PathPercentiles[k] / 100.0 * n), 1.0, n));
        const std::uint64_t evening = eveningOfRank(nets, scratch, rank);
        // Few evenings: the same one may stand for several ranks.
        const auto same = std::find_if(result.paths.begin(), result.paths.begin() + static_cast<std::ptrdiff_t>(k),
                                       [evening](const SimulationRun::Path& p) { return p.evening == evening; });
        if (same != result.paths.begin() + static_cast<std::ptrdiff_t>(k)) {
            result.paths[k] = *same;
            continue;
        }
        std::optional<SimulationRun::Path> path = replay(evening);
        if (!path) {
            return false;
        }
        result.paths[k] = std::move(*path);
    }
    scratch = {};

    SimulationRun::Histogram& histogram = result.histogram;
    const auto [lowest, highest] = std::minmax_element(nets.begin(), nets.end());
    const Pieces low = *lowest;
    const Pieces span = *highest - low + 1;
    histogram.low = low;
    histogram.width = std::max<Pieces>(1, (span + static_cast<Pieces>(Bins) - 1) / static_cast<Pieces>(Bins));
    histogram.counts.assign(static_cast<std::size_t>((span + histogram.width - 1) / histogram.width), 0);
    for (const Pieces net : nets) {
        ++histogram.counts[static_cast<std::size_t>((net - low) / histogram.width)];
    }
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

SimulationRun::Outcome runRandom(const SimulationRun::Inputs& inputs, std::atomic<std::uint64_t>& coupsDone,
                                 std::atomic<std::uint64_t>& total, const std::atomic<bool>& stop)
{
    total = inputs.coups * inputs.evenings;
    std::vector<Pieces> nets(inputs.evenings);
    RandomRun::Options options = randomOptions(inputs, stop);
    options.nets = nets.data();

    const auto start = std::chrono::steady_clock::now();
    const RandomRun::Result played = RandomRun::run(options, &coupsDone);
    if (stop) {
        return {};
    }
    // As tavolix-sim --random reports it.
    const bool withEnds = inputs.lossLimit || inputs.winTarget;
    SimulationRun::Result result{RandomRun::report(played, options, withEnds, secondsSince(start)), played.ends,
                                 played.distribution, {}, {}};
    if (!describe(nets, [&](std::uint64_t evening) { return playRandomEvening(inputs, evening, stop); }, result)) {
        return {};
    }
    return {std::move(result), {}};
}

SimulationRun::Outcome runFiles(const SimulationRun::Inputs& inputs, std::atomic<std::uint64_t>& coupsDone,
                                std::atomic<std::uint64_t>& total, const std::atomic<bool>& stop)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<Number>> files(inputs.files.size());
    std::uint64_t results = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool newestFirst = i < inputs.newestFirst.size() && inputs.newestFirst[i];
        if (std::string error = readFile(inputs.files[i], newestFirst, files[i], stop); !error.empty()) {
            return {{}, std::move(error)};
        }
        results += static_cast<std::uint64_t>(
            std::count_if(files[i].begin(), files[i].end(), [](Number n) { return n != PermanenceReader::ResetMark; }));
        if (stop) {
            return {};
        }
    }
    total = results;

    // Each file is read once: the evenings are played from the results in
    // memory, and so are the ones drawn again below.
    std::vector<Pieces> nets;
    Backtest::Options play{inputs.startBalance, limitsOf(inputs), inputs.coups, nullptr, &nets};
    Backtest backtest(play);
    backtest.setStop(&stop);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!backtest.playNumbers(files[i], inputs.files[i], &coupsDone)) {
            return {};  // stopped
        }
    }
    backtest.finish();

    // As tavolix-sim --evening-length reports it.
    SimulationRun::Result result{backtest.report(secondsSince(start), true), backtest.ends(), backtest.distribution(),
                                 {}, {}};

    // The five evenings drawn are played again from the results read.
    const std::vector<Span> evenings = cutIntoEvenings(files, inputs.coups);
    if (!describe(
            nets, [&](std::uint64_t evening) { return playFileEvening(inputs, evenings[evening], evening, stop); },
            result)) {
        return {};
    }
    return {std::move(result), {}};
}

std::string numberOrNull(const std::optional<std::int64_t>& value)
{
    return value ? std::to_string(*value) : "null";
}

}  // namespace

std::string SimulationRun::check(const Inputs& inputs)
{
    if (inputs.source == Source::Random) {
        if (inputs.evenings == 0) {
            return "Keine Abende: Bitte 1 bis 10.000.000 Abende angeben.";
        }
        if (inputs.coups == 0) {
            return "Keine Coups: Bitte 1 bis 100.000.000 Coups pro Abend angeben.";
        }
        if (inputs.evenings > MaxEvenings) {
            return "Zu viele Abende: Bitte 1 bis 10.000.000 Abende angeben.";
        }
        if (inputs.coups > MaxCoups) {
            return "Zu viele Coups: Bitte 1 bis 100.000.000 Coups pro Abend angeben.";
        }
    } else {
        if (inputs.files.empty()) {
            return "Keine Permanenz-Dateien gewählt: Bitte mindestens eine Datei wählen.";
        }
        if (inputs.coups == 0 || inputs.coups > MaxCoups) {
            return "Die Abendlänge muss 1 bis 100.000.000 Coups betragen.";
        }
    }
    if ((inputs.lossLimit && *inputs.lossLimit < 1) || (inputs.winTarget && *inputs.winTarget < 1)) {
        return "Verlustgrenze und Gewinnziel müssen mindestens 1 Stück betragen.";
    }
    return {};
}

SimulationRun::Outcome SimulationRun::run(const Inputs& inputs, std::atomic<std::uint64_t>& coupsDone,
                                          std::atomic<std::uint64_t>& total, const std::atomic<bool>& stop)
{
    if (std::string error = check(inputs); !error.empty()) {
        return {{}, std::move(error)};
    }
    // Whatever fails, the program and the player's evening at the table go on.
    try {
        return inputs.source == Source::Random ? runRandom(inputs, coupsDone, total, stop)
                                               : runFiles(inputs, coupsDone, total, stop);
    } catch (const std::bad_alloc&) {
        return {{}, "Für diese Simulation reicht der Arbeitsspeicher nicht: Bitte weniger Abende, kürzere Abende "
                    "oder kleinere Permanenz-Dateien wählen."};
    } catch (const std::system_error& error) {
        return {{}, "Die Simulation ließ sich nicht ausführen: " + SystemErrorText::german(error.code().value())};
    } catch (const std::exception&) {
        return {{}, "Die Simulation ist an einem unerwarteten Fehler gescheitert; es wurde nichts übernommen."};
    }
}

std::string SimulationRun::json(const Result& result, const Inputs& inputs)
{
    std::string out = result.report.json();
    out.pop_back();  // the closing brace
    out += ",\"inputs\":{";
    const auto field = [&out](const char* name, const std::string& value) {
        if (out.back() != '{') {
            out += ',';
        }
        out += '"';
        out += name;
        out += "\":";
        out += value;
    };
    if (inputs.source == Source::Random) {
        field("source", "\"random\"");
        field("seed", std::to_string(inputs.seed));
        field("coups_per_evening", std::to_string(inputs.coups));
        field("evenings", std::to_string(inputs.evenings));
    } else {
        field("source", "\"files\"");
        field("evening_length", std::to_string(inputs.coups));
        std::string files = "[";
        for (const std::string& file : inputs.files) {
            if (files.size() > 1) {
                files += ',';
            }
            files += JsonString::quoted(file);
        }
        files += ']';
        field("files", files);
        std::string order = "[";
        for (std::size_t i = 0; i < inputs.files.size(); ++i) {
            if (order.size() > 1) {
                order += ',';
            }
            order += i < inputs.newestFirst.size() && inputs.newestFirst[i] ? "true" : "false";
        }
        order += ']';
        field("newest_first", order);
    }
    field("start_balance", std::to_string(inputs.startBalance));
    field("loss_limit", numberOrNull(inputs.lossLimit));
    field("win_target", numberOrNull(inputs.winTarget));
    out += "}}";
    return out;
}

}  // namespace tavolix
