// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tavolix::test {

// Sets or removes a variable of this process's environment, on Linux and on
// Windows (whose C library has no setenv; its wide calls keep any path).
class EnvironmentVariable {
public:
    static void set(const char* name, const std::filesystem::path& value)
    {
#ifdef _WIN32
        ::_wputenv_s(wide(name).c_str(), value.c_str());
#else
        ::setenv(name, value.c_str(), 1);
#endif
    }
    // An empty value on Windows removes the variable.
    static void unset(const char* name)
    {
#ifdef _WIN32
        ::_wputenv_s(wide(name).c_str(), L"");
#else
        ::unsetenv(name);
#endif
    }
    static std::optional<std::string> get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

private:
#ifdef _WIN32
    static std::wstring wide(const char* name) { return std::wstring(name, name + std::char_traits<char>::length(name)); }
#endif
};

}  // namespace tavolix::test
