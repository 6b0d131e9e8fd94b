// SPDX-License-Identifier: GPL-3.0-or-later
// A helper of the setup program's end-to-end run under Wine, which reads
// what the player reads and runs what Windows runs:
//
//   setup_probe texts TITLE   the texts of every visible window whose title
//                             begins with TITLE and of all its controls, one
//                             a line (UTF-8); status 1 when none is open
//   setup_probe quiet-uninstall
//                             runs the command line registered as the
//                             uninstall entry's QuietUninstallString, as the
//                             system's list of programs does, waits for its
//                             end and ends with its status
#include <string>
#include <vector>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

namespace {

void write(const std::wstring& text)
{
    const std::wstring line = text + L"\n";
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                          nullptr);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                nullptr);
}

// A window's text, also of another program's control (WM_GETTEXT is carried
// across processes); line breaks as blanks, so that a text is one line.
std::wstring textOf(HWND window)
{
    std::vector<wchar_t> text(4096, L'\0');
    DWORD_PTR length = 0;
    if (::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                              SMTO_ABORTIFHUNG, 5000, &length) == 0) {
        return {};
    }
    std::wstring result(text.data(), static_cast<std::size_t>(length));
    for (wchar_t& c : result) {
        if (c == L'\r' || c == L'\n') {
            c = L' ';
        }
    }
    return result;
}

BOOL CALLBACK writeControl(HWND control, LPARAM)
{
    if (::IsWindowVisible(control)) {
        const std::wstring text = textOf(control);
        if (!text.empty()) {
            write(text);
        }
    }
    return TRUE;
}

struct Search {
    std::wstring title;
    int found = 0;
};

BOOL CALLBACK writeWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    if (!::IsWindowVisible(window)) {
        return TRUE;
    }
    const std::wstring title = textOf(window);
    if (title.compare(0, search->title.size(), search->title) != 0) {
        return TRUE;
    }
    ++search->found;
    write(title);
    // Every descendant: the setup program's pages are dialogs inside its
    // window.
    ::EnumChildWindows(window, writeControl, 0);
    return TRUE;
}

int quietUninstall()
{
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavolix";
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"QuietUninstallString", RRF_RT_REG_SZ, nullptr, nullptr, &size)
        != ERROR_SUCCESS) {
        write(L"setup_probe: no QuietUninstallString");
        return 2;
    }
    std::vector<wchar_t> command(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"QuietUninstallString", RRF_RT_REG_SZ, nullptr, command.data(),
                       &size)
        != ERROR_SUCCESS) {
        write(L"setup_probe: QuietUninstallString unreadable");
        return 2;
    }
    write(command.data());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &child)) {
        write(L"setup_probe: the command does not start");
        return 2;
    }
    ::CloseHandle(child.hThread);
    ::WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 2;
    ::GetExitCodeProcess(child.hProcess, &status);
    ::CloseHandle(child.hProcess);
    return static_cast<int>(status);
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return 2;
    }
    const std::wstring command = count > 1 ? arguments[1] : L"";
    if (command == L"texts" && count == 3) {
        Search search{arguments[2]};
        ::EnumWindows(writeWindow, reinterpret_cast<LPARAM>(&search));
        return search.found > 0 ? 0 : 1;
    }
    if (command == L"quiet-uninstall" && count == 2) {
        return quietUninstall();
    }
    write(L"usage: setup_probe texts TITLE | setup_probe quiet-uninstall");
    return 2;
}
