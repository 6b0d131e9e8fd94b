// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include <QTest>

#include "TForm1.h"
#include "WindowProbe.h"

namespace tavolix {

MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::initTestCase()
{
    WindowProbe::prepareApplication();
}

void MainWindowFixture::init()
{
    form_ = WindowProbe::openMainWindow();
    // A failed check returns from init() at this point, so windowOpened() does not look up widgets
    // in a window that is missing.
    QVERIFY2(form_, "the main window did not become active");
    windowOpened();
}

void MainWindowFixture::cleanup()
{
    WindowProbe::closeMainWindow(form_);
}

void MainWindowFixture::play(std::initializer_list<const char*> numbers)
{
    for (const char* n : numbers) {
        // No widget is named, so each number relies on the one before it leaving the focus in the
        // entry field.
        WindowProbe::typeAndEnter(QString::fromLatin1(n));
    }
}

}  // namespace tavolix
