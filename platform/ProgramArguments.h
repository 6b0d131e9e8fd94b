// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tavolix {

// A command-line program's arguments as UTF-8, the program's own text. On
// Windows main() receives them in the old code page, in which a name such
// as "Jürgen Müller" may not even be spelled: they are taken from the
// wide command line instead, and a "*" or "?" in one is expanded to the
// matching files, as Windows leaves to each console program (the shell does
// it on Linux). On Linux they are `argv` as it stands.
class ProgramArguments {
public:
    explicit ProgramArguments(int argc, char** argv);

    int count() const { return static_cast<int>(pointers_.size()) - 1; }
    // argv-style: `count()` pointers, then a null one. Valid while this
    // object lives.
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

}  // namespace tavolix
