// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/OutputFile.h"
#include "tests/support/ScratchFolder.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

#ifdef _WIN32
TEST(OutputFileTest, HangUpHandlingIsKeptOrRestored)
{
    GTEST_SKIP() << "Windows has no hang-up signal and no signal handlers to keep; what removes the temporary file "
                    "there (Ctrl+C, a closed console) is InterruptCleanup's";
}
#else

// Does nothing when called; it only has to be an address that differs from SIG_IGN and SIG_DFL, so
// the test can recognise it.
extern "C" void ownHangUpHandler(int) {}

using SignalHandler = void (*)(int);

// With a null new action, sigaction only reports the current handler and changes nothing.
SignalHandler hangUpHandler()
{
    struct sigaction current {};
    sigaction(SIGHUP, nullptr, &current);
    return current.sa_handler;
}

void setHangUpHandler(SignalHandler handler)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigaction(SIGHUP, &action, nullptr);
}

// While the temporary file exists a hang-up must remove it, unless hang-ups
// were ignored (nohup); afterwards whatever handled them before does again.
TEST(OutputFileTest, HangUpHandlingIsKeptOrRestored)
{
    const std::filesystem::path folder = test::ScratchFolder::create("output_file");
    ASSERT_FALSE(folder.empty());
    const std::string target = Utf8Path::text(folder / "rows.csv");
    // The handler belongs to the whole process, so the one found here is put back after the cases
    // for the tests that follow.
    const SignalHandler before = hangUpHandler();

    struct Case {
        SignalHandler handler;
        bool commit;
    };
    for (const Case c : {Case{SIG_IGN, true}, Case{SIG_IGN, false}, Case{ownHangUpHandler, true},
                         Case{ownHangUpHandler, false}, Case{SIG_DFL, true}}) {
        const char* handlerName = c.handler == SIG_IGN ? "ignore" : c.handler == SIG_DFL ? "default" : "own";
        SCOPED_TRACE(testing::Message() << "commit " << c.commit << ", handler " << handlerName);
        // Has to be in place before open, which is where OutputFile looks at the current handling
        // and replaces it unless hang-ups are ignored.
        setHangUpHandler(c.handler);
        OutputFile file;
        ASSERT_TRUE(file.open(target));
        if (c.handler == SIG_IGN) {
            EXPECT_EQ(hangUpHandler(), SIG_IGN);
        } else {
            // Something other than the handler just set is installed now; which function it is
            // does not matter to the test.
            EXPECT_NE(hangUpHandler(), c.handler);
        }
        if (c.commit) {
            ASSERT_TRUE(file.commit());
        } else {
            file.abandon();
        }
        // The file object is still alive here, so commit and abandon themselves must restore the
        // handler, without waiting for the destructor.
        EXPECT_EQ(hangUpHandler(), c.handler);
    }
    setHangUpHandler(before);
    std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace tavolix
