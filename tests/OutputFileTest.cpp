// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sim/OutputFile.h"

namespace tavolix {
namespace {

extern "C" void ownHangUpHandler(int) {}

using SignalHandler = void (*)(int);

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
    std::string folder = testing::TempDir() + "output_file_XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string target = folder + "/rows.csv";
    const SignalHandler before = hangUpHandler();

    struct Case {
        SignalHandler handler;
        bool commit;
    };
    for (const Case c : {Case{SIG_IGN, true}, Case{SIG_IGN, false}, Case{ownHangUpHandler, true},
                         Case{ownHangUpHandler, false}, Case{SIG_DFL, true}}) {
        const char* handlerName = c.handler == SIG_IGN ? "ignore" : c.handler == SIG_DFL ? "default" : "own";
        SCOPED_TRACE(testing::Message() << "commit " << c.commit << ", handler " << handlerName);
        setHangUpHandler(c.handler);
        OutputFile file;
        ASSERT_TRUE(file.open(target));
        if (c.handler == SIG_IGN) {
            EXPECT_EQ(hangUpHandler(), SIG_IGN);
        } else {
            EXPECT_NE(hangUpHandler(), c.handler);
        }
        if (c.commit) {
            ASSERT_TRUE(file.commit());
        } else {
            file.abandon();
        }
        EXPECT_EQ(hangUpHandler(), c.handler);
    }
    setHangUpHandler(before);
    std::remove(target.c_str());
    rmdir(folder.c_str());
}

}  // namespace
}  // namespace tavolix
