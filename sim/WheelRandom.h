#pragma once

#include <cstdint>

#include "permanence/Number.h"

namespace tavolix {

__extension__ typedef unsigned __int128 UInt128;

// Random results of a fair single-zero wheel: every number from 0 to 36 with
// the same chance. xoshiro256** for the bits, and Lemire's multiply-and-
// reject for an unbiased 0 to 36. Each session gets its own generator,
// derived from the run's seed and the session's index alone, so the results
// do not depend on how sessions are spread over threads.
class WheelRandom {
public:
    WheelRandom(std::uint64_t seed, std::uint64_t session)
    {
        std::uint64_t mix = seed ^ splitMix(session + 0x632BE59BD9B4E019ULL);
        for (std::uint64_t& word : state_) {
            word = splitMix(mix);
        }
    }

    Number next()
    {
        constexpr std::uint64_t Range = WheelNumbers;
        UInt128 product = static_cast<UInt128>(bits()) * Range;
        auto low = static_cast<std::uint64_t>(product);
        if (low < Range) {
            // Reject the few values that would favour the low numbers.
            constexpr std::uint64_t Threshold = (0 - Range) % Range;
            while (low < Threshold) {
                product = static_cast<UInt128>(bits()) * Range;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<Number>(product >> 64);
    }

    std::uint64_t bits()
    {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    // SplitMix64: advances x and returns the next well-mixed word.
    static std::uint64_t splitMix(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    static std::uint64_t splitMix(std::uint64_t&& x) { return splitMix(x); }

    std::uint64_t state_[4];
};

}  // namespace tavolix
