#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace tavolix {

// Acts on a modal window while the code under test waits for it to close:
// a timer looks for the window and hands it to the test. When the action
// leaves the test failed, every modal window still open is closed, and so is
// every one the rest of that test opens, so that a failing test ends instead
// of waiting forever.
class ModalDriver {
public:
    // Calls `act` with the next modal window that inherits `className`, once
    // it is shown; records a failure when none is shown within `seconds`.
    static void onNext(const char* className, std::function<void(QWidget*)> act, int seconds = 5);

    // Closes every modal window that is open.
    static void closeAll();
};

}  // namespace tavolix
