// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/EveningReplay.h"
#include "journal/JournalAction.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"

namespace tavolix::test {

// A fresh temporary folder per test, removed afterwards; the data and
// configuration folders point into it, so no test sees the real home.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = ScratchFolder::create("tavolix-journal");
        ASSERT_FALSE(root_.empty());
        EnvironmentVariable::set("XDG_DATA_HOME", root_ / "data");
        EnvironmentVariable::set("XDG_CONFIG_HOME", root_ / "config");
        // Windows' data folder for programs.
        EnvironmentVariable::set("LOCALAPPDATA", root_ / "data");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    // The journal's folder, not yet created.
    std::filesystem::path folder() const { return root_ / "data" / "tavolix"; }

    std::filesystem::path root_;
};

// Applies an action to a session the way the window does, and returns
// whether the game accepted it.
inline bool play(GameSession& session, const JournalAction& action)
{
    switch (action.kind) {
    case JournalAction::Kind::Number:
        return session.enter(std::to_string(action.number)).accepted();
    case JournalAction::Kind::Reset:
        session.reset();
        return true;
    case JournalAction::Kind::StartBalance:
        return !session.setStartBalance(action.text).has_value();
    case JournalAction::Kind::Undo:
        return session.undo().has_value();
    }
    return false;
}

// An evening with every kind of action: numbers, resets, start balances
// and undos, some of them right across the session's checkpoints, at
// increasing times.
inline std::vector<JournalAction> mixedEvening(std::size_t numbers = 300)
{
    std::vector<JournalAction> actions;
    std::int64_t t = 1'765'000'000'000;
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < numbers; ++i) {
        x = x * 1103515245u + 12345u;
        actions.push_back(JournalAction::numberPlayed(static_cast<Number>((x >> 16) % 37), t += 900));
        if (i % 41 == 40) {
            actions.push_back(JournalAction::reset(t += 900));
        }
        if (i % 57 == 56) {
            actions.push_back(JournalAction::startBalance(i % 2 ? "0x7d0" : " +1500", t += 900));
        }
        if (i % 23 == 22) {
            actions.push_back(JournalAction::undo(t += 900));
            actions.push_back(JournalAction::undo(t += 900));
        }
    }
    return actions;
}

}  // namespace tavolix::test
