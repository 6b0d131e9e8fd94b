#include "Backtest.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "PermanenceReader.h"

namespace tavolix {

Backtest::Backtest(std::int32_t startBalance) : statistics_(startBalance)
{
    game_.startUp(startBalance);
}

bool Backtest::playFile(const std::string& path, CsvWriter* csv, std::FILE* errors,
                        std::atomic<std::uint64_t>* bytesDone, std::atomic<std::uint64_t>* coupsDone)
{
    const bool standardInput = path == "-";
    const std::string shownName = standardInput ? "(standard input)" : path;
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(errors, "tavolix-sim: cannot open '%s': %s\n", shownName.c_str(), std::strerror(errno));
        return false;
    }
    if (series_++ > 0) {
        game_.reset();
    }

    PermanenceReader reader(file);
    std::array<Number, 4096> batch;
    std::size_t count = 0;
    std::uint64_t bytesCounted = 0;
    while ((count = reader.read(batch)) > 0) {
        std::size_t resets = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (batch[i] == PermanenceReader::ResetMark) {
                game_.reset();
                ++resets;
                continue;
            }
            const CoupOutcome coup = game_.playNumber(batch[i]);
            statistics_.record(coup, game_.bank().SaldoNeu());
            if (csv != nullptr) {
                csv->row(game_, coup);
            }
        }
        if (coupsDone != nullptr) {
            coupsDone->fetch_add(count - resets, std::memory_order_relaxed);
        }
        if (bytesDone != nullptr) {
            bytesDone->fetch_add(reader.bytesRead() - bytesCounted, std::memory_order_relaxed);
            bytesCounted = reader.bytesRead();
        }
    }
    if (!standardInput) {
        std::fclose(file);
    }
    if (reader.readError() != 0) {
        std::fprintf(errors, "tavolix-sim: cannot read '%s': %s\n", shownName.c_str(),
                     std::strerror(reader.readError()));
        return false;
    }
    if (const auto& bad = reader.badToken()) {
        std::fprintf(errors, "%s:%llu: '%s' is not a roulette number (0-36)\n", shownName.c_str(),
                     static_cast<unsigned long long>(bad->line), bad->text.c_str());
        return false;
    }
    return true;
}

}  // namespace tavolix
