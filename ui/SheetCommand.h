// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavolix {

// `tavolix --sheet N|last FILE.pdf`: the permanence sheet of a recorded
// evening as a PDF file, drawn by the same code as the window's, without
// opening a window. Errors go to standard error, in German.
class SheetCommand {
public:
    // Needs a QGuiApplication (or QApplication); `evening` and `path` in
    // UTF-8 (ProgramArguments). Returns the exit status.
    static int run(const char* evening, const char* path);
    // Whether the arguments ask for a sheet, and which two follow.
    static bool wanted(int argc, char* argv[], const char*& evening, const char*& path, bool& incomplete);
};

}  // namespace tavolix
