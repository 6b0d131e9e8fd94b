// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramArguments.h"

#include <algorithm>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "WideText.h"

namespace tavolix {

namespace {

// The files and folders that `pattern` ("C:\Spiele\day*.txt") names, in the
// folder it names, sorted; none when nothing matches. As a console
// program's C library expands it: a "*" or "?" only in the last part.
std::vector<std::string> matches(const std::string& pattern)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(WideText::fromUtf8(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    const std::size_t separator = pattern.find_last_of("\\/:");
    const std::string folder = separator == std::string::npos ? std::string() : pattern.substr(0, separator + 1);
    std::vector<std::string> names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(folder + WideText::toUtf8(name));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

ProgramArguments::ProgramArguments(int argc, char** argv)
{
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count); wide != nullptr) {
        for (int i = 0; i < count; ++i) {
            texts_.push_back(WideText::toUtf8(wide[i]));
        }
        ::LocalFree(wide);
        // A "*" or "?" stands for the matching files, as in every console
        // program ("tavolix-sim day*.txt"); neither can be part of a file's
        // name on Windows, so also in quotes ("C:\Users\Jürgen
        // Müller\day*.txt"). One that matches nothing stays as typed and is
        // refused as a file that is not there.
        std::vector<std::string> expanded;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const bool wildcard = i > 0 && texts_[i].find_first_of("*?") != std::string::npos;
            std::vector<std::string> found = wildcard ? matches(texts_[i]) : std::vector<std::string>{};
            if (found.empty()) {
                expanded.push_back(texts_[i]);
            } else {
                expanded.insert(expanded.end(), found.begin(), found.end());
            }
        }
        texts_ = std::move(expanded);
    } else {
        // Without the wide command line, what main() received.
        texts_.assign(argv, argv + argc);
    }
    for (std::string& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}

}  // namespace tavolix
