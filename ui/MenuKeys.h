// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tavolix {

// The menu bar from the keyboard, with its captions as they are: an "&" in
// a caption would underline its letter for good. Alt+D and F10 open the
// first menu ("Datei") with its first item chosen, as its letter opens a
// menu on the usual desktops, so that Down moves on and Enter takes the
// item; Alt+I acts as a click on "Info" does. The keys work while the
// window is the active one; none of them is a key that types into a field.
class MenuKeys {
public:
    // Gives `window`, whose menu bar is `bar`, the keys for its first menu
    // `first` and for the item `info` of the bar.
    static void attach(QWidget* window, QMenuBar* bar, QMenu* first, QAction* info);

    // Opens `menu` of `bar` at its place under the bar, its first item that
    // can be chosen chosen; nothing when it is disabled or open already.
    static void open(QMenuBar* bar, QMenu* menu);
};

}  // namespace tavolix
