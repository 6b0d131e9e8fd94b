// SPDX-License-Identifier: GPL-3.0-or-later
// tavolix-sim: plays the 2/3-law game of Tavolix over permanence files, over
// random sessions or over the evenings recorded at the window, and reports
// what it did to the bankroll.

#include <optional>

#include "Catalogue.h"
#include "CommandLine.h"
#include "FiguresCommand.h"
#include "JournalCommand.h"
#include "PlayCommand.h"
#include "SimOptions.h"
#include "platform/MessageLanguage.h"
#include "platform/ProgramArguments.h"
#include "platform/RunningMark.h"
#include "platform/Terminal.h"

int main(int argc, char** argv)
{
    using namespace tavolix;
    // German where the user's language is German, English otherwise.
    Catalogue::use(MessageLanguage::ofUser());
    // The summaries and messages are UTF-8 ("…", "„“").
    Terminal::useUtf8();
    // The setup program does not replace the files of a running program.
    RunningMark::set();
    // File names and folders in the arguments as UTF-8, as the program
    // holds them ("C:\Users\Jürgen Müller\..."), wildcards expanded where
    // the system leaves that to the program.
    ProgramArguments arguments(argc, argv);
    SimOptions options;
    if (const std::optional<int> status = CommandLine::parse(arguments.count(), arguments.values(), options)) {
        return *status;
    }
    if (options.fromJournal()) {
        return JournalCommand::run(options);
    }
    if (options.figures) {
        return FiguresCommand::files(options);
    }
    return options.randomCoups > 0 ? PlayCommand::random(options) : PlayCommand::files(options);
}
