// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

#include <QObject>

#include "LoneTable.h"

namespace tavolix {

// The fixture of the window tests: the application prepared once, and before
// every test function a fresh main window, shown and active, closed again
// afterwards with whatever modal window the test left open. A test class
// derives from it and declares its test functions as private slots.
class MainWindowFixture : public QObject {
    Q_OBJECT

public:
    ~MainWindowFixture() override;

protected:
    MainWindowFixture();

    // Called once the window of the next test function is open, to look up
    // the widgets that every test function of the class uses.
    virtual void windowOpened() {}

    // Types each number into the focused field and presses Enter after it.
    static void play(std::initializer_list<const char*> numbers);

    LoneTable form_;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
};

}  // namespace tavolix
