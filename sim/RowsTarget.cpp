// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowsTarget.h"

#include <filesystem>
#include <system_error>

#include "platform/Utf8Path.h"

namespace tavolix {

std::optional<std::string> inputAtCsvTarget(const std::string& csvPath, std::span<const std::string> inputs)
{
    if (csvPath.empty() || csvPath == "-") {
        return std::nullopt;
    }
    for (const std::string& file : inputs) {
        std::error_code error;  // a file that is missing is no input at the target
        if (file != "-" && std::filesystem::equivalent(Utf8Path::toPath(file), Utf8Path::toPath(csvPath), error)) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace tavolix
