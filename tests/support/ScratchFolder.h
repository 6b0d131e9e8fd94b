// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tavolix::test {

// A new folder of its own in the system's temporary folder, for one test:
// mkdtemp does this on Linux only, and the tests run on Windows too.
class ScratchFolder {
public:
    // Creates "<prefix> Jürgen Müller-<random>"; an empty path when no such
    // folder can be made. The name has a space and umlauts, as a player's
    // user folder may: every path the tests make goes through it.
    static std::filesystem::path create(const std::string& prefix)
    {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            return {};
        }
        std::random_device seed;
        std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string number = std::to_string(random() % 1'000'000'000'000);
            const std::filesystem::path folder =
                temporary / std::filesystem::path(std::u8string(prefix.begin(), prefix.end()) + u8" Jürgen Müller-"
                                                  + std::u8string(number.begin(), number.end()));
            // create_directory is false for a folder that exists: another
            // test's, never reused.
            if (std::filesystem::create_directory(folder, error)) {
                return folder;
            }
        }
        return {};
    }
};

}  // namespace tavolix::test
