// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramArguments.h"

#include <algorithm>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "WideText.h"
#include "platform/CommandLineWords.h"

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
        // A "*" or "?" outside quotes stands for the matching files, as in
        // every console program ("tavolix-sim day*.txt"); one that matches
        // nothing stays as typed and is refused as a file that is not
        // there. Only where the words read here agree with Windows' own.
        const std::vector<CommandLineWords::Word> words =
            CommandLineWords::split(WideText::toUtf8(::GetCommandLineW()));
        const bool agree =
            words.size() == texts_.size() && std::equal(words.begin(), words.end(), texts_.begin(),
                                                        [](const auto& word, const std::string& text) {
                                                            return word.text == text;
                                                        });
        if (agree) {
            std::vector<std::string> expanded;
            for (std::size_t i = 0; i < words.size(); ++i) {
                std::vector<std::string> found = i > 0 && words[i].wildcard ? matches(words[i].text)
                                                                            : std::vector<std::string>{};
                if (found.empty()) {
                    expanded.push_back(texts_[i]);
                } else {
                    expanded.insert(expanded.end(), found.begin(), found.end());
                }
            }
            texts_ = std::move(expanded);
        }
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
