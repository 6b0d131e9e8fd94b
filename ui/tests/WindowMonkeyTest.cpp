// A monkey at the real window: thousands of random keys, texts, clicks and
// menu choices, sent as real X input events (xdotool, through the X server
// and the window manager) to the main window and to every dialog and error
// box it opens, which get random answers too. The window must survive, and
// whenever the monkey stops to look, its widgets must agree with each other,
// with the engine and with the history of what was accepted.
//
// Runs on the xcb platform under a real X server with a window manager
// (window_monkey.sh starts Xvfb and openbox). Environment:
//   TAVOLIX_MONKEY_SEED     the random seed (default 20240601)
//   TAVOLIX_MONKEY_EVENTS   how many events to send (default 3000)
//   TAVOLIX_MONKEY_SECONDS  stop after this many seconds whatever the count
//                           (default 90)
//   TAVOLIX_MONKEY_TRACE=1  print every event as it is sent

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include "EntryField.h"
#include "LoneTable.h"
#include "TForm1.h"
#include "WindowProbe.h"
#include "core/IntegerConversion.h"
#include "permanence/RouletteTable.h"

using namespace tavolix;

namespace {

struct Settings {
    quint64 seed = 20240601;
    int events = 3000;
    int seconds = 90;
    bool trace = false;

    static Settings fromEnvironment()
    {
        Settings s;
        bool ok = false;
        if (const quint64 seed = qEnvironmentVariable("TAVOLIX_MONKEY_SEED").toULongLong(&ok); ok) {
            s.seed = seed;
        }
        if (const int events = qEnvironmentVariableIntValue("TAVOLIX_MONKEY_EVENTS", &ok); ok && events > 0) {
            s.events = events;
        }
        if (const int seconds = qEnvironmentVariableIntValue("TAVOLIX_MONKEY_SECONDS", &ok); ok && seconds > 0) {
            s.seconds = seconds;
        }
        s.trace = qEnvironmentVariableIntValue("TAVOLIX_MONKEY_TRACE") != 0;
        return s;
    }
};

// One xdotool process for the whole run, reading its commands from standard
// input: an event costs a line instead of a process start.
class Xdotool {
public:
    bool start(QString* error)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // its complaints into the log
        process_.setReadChannel(QProcess::StandardOutput);
        process_.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        if (!process_.waitForStarted(10000)) {
            *error = QStringLiteral("xdotool did not start: ") + process_.errorString();
            return false;
        }
        return run(QString(), error);
    }

    // Runs one command line and returns once xdotool has carried it out: the
    // pointer query after it is answered only then.
    bool run(const QString& command, QString* error)
    {
        QByteArray line = command.toLatin1();
        if (!line.isEmpty()) {
            line += '\n';
        }
        line += "getmouselocation\n";
        process_.write(line);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (process_.canReadLine()) {
                if (process_.readLine().startsWith("x:")) {
                    return true;
                }
            }
            if (process_.state() != QProcess::Running) {
                *error = QStringLiteral("xdotool ended");
                return false;
            }
            if (clock.elapsed() > 20000) {
                *error = QStringLiteral("xdotool did not answer within 20 s");
                return false;
            }
            process_.waitForReadyRead(1000);
        }
    }

    void stop()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QProcess process_;
};

// A mark in the stream of X events that passes through the window manager:
// the test asks it for the frame extents of a window of the test's own
// (_NET_REQUEST_FRAME_EXTENTS), and it answers by setting a property on
// that window. The window manager handles what reaches it in order, so by
// its answer it has handled every input event before the request, passed
// on the clicks it holds back to focus and raise a window, and moved the
// focus; and Qt takes the answer only after all the events that came of
// it.
class XMark : public QAbstractNativeEventFilter {
public:
    bool open(QString* error)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection()) {
            *error = QStringLiteral("not on the xcb platform (QT_QPA_PLATFORM=%1)")
                         .arg(QGuiApplication::platformName());
            return false;
        }
        connection_ = x11->connection();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        request_ = atom("_NET_REQUEST_FRAME_EXTENTS");
        extents_ = atom("_NET_FRAME_EXTENTS");
        if (request_ == XCB_ATOM_NONE || extents_ == XCB_ATOM_NONE) {
            *error = QStringLiteral("cannot intern the atoms of the window manager protocol");
            return false;
        }
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
        qApp->installNativeEventFilter(this);
        return true;
    }

    // Sets the property and deletes it again, then asks the window manager
    // to set it: the answer is the first setting after the deletion.
    void send()
    {
        ++sent_;
        const uint32_t zero[4] = {};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, extents_, XCB_ATOM_CARDINAL, 32, 4, zero);
        xcb_delete_property(connection_, window_, extents_);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = request_;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    bool arrived() const { return answered_ == sent_; }

    // Called, from the event loop, when the answer has come.
    void onArrival(std::function<void()> call) { onArrival_ = std::move(call); }

    // The window that has the keyboard focus on the X server, which is
    // where typed keys go.
    WId inputFocus() const
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const WId focus = reply ? reply->focus : 0;
        free(reply);
        return focus;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != window_ || notify->atom != extents_) {
            return false;
        }
        if (notify->state == XCB_PROPERTY_DELETE) {
            deleted_ = sent_;
        } else if (deleted_ == sent_) {
            answered_ = sent_;
            if (onArrival_) {
                QMetaObject::invokeMethod(qApp, onArrival_, Qt::QueuedConnection);
            }
        }
        return true;
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return result;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_atom_t request_ = XCB_ATOM_NONE;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    quint32 sent_ = 0;
    quint32 deleted_ = 0;
    quint32 answered_ = 0;
    std::function<void()> onArrival_;
};

// The xdotool command for a click at `pos` of `widget`. The point is given
// relative to the widget's native window, which the X server places where the
// window is at that moment: a window that the window manager is still moving
// into place is clicked where it is.
QString clickCommand(const QWidget* widget, const QPoint& pos, int button = 1)
{
    const QWidget* window = widget->window();
    const QPoint local = widget->mapTo(window, pos);
    return QStringLiteral("mousemove --window %1 %2 %3 click --delay 0 %4")
        .arg(window->winId())
        .arg(local.x())
        .arg(local.y())
        .arg(button);
}

QString cellText(Number n)
{
    return QString::fromStdString(RouletteTable::cellText(n));
}

// What the window has been told, followed through its own signals, and what
// it must show because of it. Each hook runs after the window's own handler
// of the same signal. Violations are collected, not asserted, as they happen
// inside event handlers and modal loops.
class Observer : public QObject {
public:
    struct Action {
        enum Kind { Number, Reset, StartBalance } kind = Number;
        tavolix::Number number = 0;
        int stake = 0;
        int win = 0;
        int betAfter = 0;  // numbers on the board after the coup
        QString text;      // a start balance as typed
    };

    // `fail` takes a violation, `onAction` each action that reached the game.
    Observer(TForm1* form, std::function<void(const QString&)> fail, std::function<void(const QString&)> onAction)
        : form_(form)
        , fail_(std::move(fail))
        , note_(std::move(onAction))
    {
        auto* client = WindowProbe::child<QWidget>(form, QStringLiteral("ClientArea"));
        edit1_ = WindowProbe::child<QLineEdit>(client, QStringLiteral("Edit1"));
        auto* button1 = WindowProbe::child<QPushButton>(client, QStringLiteral("Button1"));
        auto* button4 = WindowProbe::child<QPushButton>(client, QStringLiteral("Button4"));
        auto* undo = WindowProbe::child<QAction>(form, QStringLiteral("LetzteEingabezuruecknehmen1"));
        form2_ = WindowProbe::child<QDialog>(form, QStringLiteral("Form2"));
        form2Edit_ = WindowProbe::child<QLineEdit>(form2_, QStringLiteral("Edit1"));
        auto* form2Ok = WindowProbe::child<QPushButton>(form2_, QStringLiteral("Button1"));
        auto* form4 = WindowProbe::child<QDialog>(form, QStringLiteral("Form4"));
        auto* quit = WindowProbe::child<QPushButton>(form4, QStringLiteral("Button1"));

        firstStartBalance_ = IntegerConversion::parse(form2Edit_->text().toStdString()).value_or(0);

        qApp->installEventFilter(this);
        connect(button1, &QPushButton::pressed, this, &Observer::entryAboutToBeConfirmed);
        connect(static_cast<EntryField*>(edit1_), &EntryField::confirmed, this, &Observer::entryConfirmed);
        connect(button1, &QPushButton::clicked, this, &Observer::entryConfirmed);
        connect(button4, &QPushButton::clicked, this, [this] {
            actions_.push_back({Action::Reset, 0, 0, 0, 0, {}});
            ++tally_.resets;
            note(QStringLiteral("reset"));
        });
        connect(undo, &QAction::triggered, this, &Observer::undone);
        connect(form2Ok, &QPushButton::clicked, this, &Observer::startBalanceConfirmed);
        connect(quit, &QPushButton::clicked, this, [this] { quitConfirmed_ = true; });
    }

    bool quitConfirmed() const { return quitConfirmed_; }

    // How often each kind of action reached the game.
    struct Tally {
        int accepted = 0;
        int bets[3] = {};  // accepted numbers that settled a bet on 5, 6, 7 numbers
        int hits = 0;
        int rejected = 0;
        int undos = 0;
        int resets = 0;
        int startBalances = 0;

        Tally& operator+=(const Tally& other)
        {
            accepted += other.accepted;
            for (int k = 0; k < 3; ++k) {
                bets[k] += other.bets[k];
            }
            hits += other.hits;
            rejected += other.rejected;
            undos += other.undos;
            resets += other.resets;
            startBalances += other.startBalances;
            return *this;
        }
    };
    const Tally& tally() const { return tally_; }
    int coups() const
    {
        return static_cast<int>(std::count_if(actions_.begin(), actions_.end(),
                                              [](const Action& a) { return a.kind == Action::Number; }));
    }

    // Every way in which the window disagrees with itself, the engine or the
    // history of actions.
    QStringList inconsistencies() const
    {
        QStringList found;
        const auto expect = [&found](bool holds, const QString& what) {
            if (!holds) {
                found << what;
            }
        };
        const Game& game = form_->game();
        const Expected want = expected();

        const QList<int> marked = WindowProbe::marked(form_);
        const QString stake = WindowProbe::text(form_, QStringLiteral("Label32"));
        expect(stake == QString::number(marked.size()),
               QStringLiteral("stake display %1, but %2 numbers visible on the board").arg(stake).arg(marked.size()));
        expect(QList<int>{0, 5, 6, 7}.contains(marked.size()),
               QStringLiteral("%1 numbers visible on the board").arg(marked.size()));
        expect(stake == QString::number(game.betTable().stakeDisplay()),
               QStringLiteral("stake display %1, engine %2").arg(stake).arg(game.betTable().stakeDisplay()));
        QList<int> engineMarks;
        for (Number n = 0; n <= HighestNumber; ++n) {
            if (game.betPanel().marked(n)) {
                engineMarks << n;
            }
        }
        expect(marked == engineMarks, QStringLiteral("board shows %1, engine marks %2")
                                          .arg(listText(marked), listText(engineMarks)));

        const QStringList column = WindowProbe::column(form_);
        QStringList engineColumn;
        for (int i = 0; i < PermanenceColumn::Cells; ++i) {
            engineColumn << cellText(game.column().value(i));
        }
        expect(column == engineColumn, QStringLiteral("permanence column %1, engine %2")
                                           .arg(column.join(' '), engineColumn.join(' ')));
        expect(column == want.column, QStringLiteral("permanence column %1, after the numbers accepted %2")
                                          .arg(column.join(' '), want.column.join(' ')));

        const QString counter = WindowProbe::text(form_, QStringLiteral("Label99"));
        const std::optional<std::int64_t> engineCounter = game.counterDisplay();
        expect(counter == (engineCounter ? QString::number(*engineCounter) : QStringLiteral("--")),
               QStringLiteral("coup counter %1, engine %2").arg(counter, engineCounter ? QString::number(*engineCounter)
                                                                                      : QStringLiteral("--")));
        expect(counter == want.counter,
               QStringLiteral("coup counter %1 after %2 accepted numbers").arg(counter, want.counter));
        expect(static_cast<int>(form_->session().coups().size()) == coups(),
               QStringLiteral("engine holds %1 coups, %2 accepted").arg(form_->session().coups().size()).arg(coups()));

        const auto shows = [&](const char* label, const QString& value, const char* what) {
            const QString text = WindowProbe::text(form_, QLatin1String(label));
            expect(text == value, QStringLiteral("%1 (%2) shows '%3', expected '%4'")
                                      .arg(QLatin1String(what), QLatin1String(label), text, value));
        };
        shows("Label30", want.startBalance, "start balance");
        shows("Label39", QString::number(want.win), "win");
        shows("Label36", QString::number(want.balance), "balance");

        // The statistics window, while open, follows every action as well.
        if (const auto* statistics = form_->findChild<QWidget*>(QStringLiteral("StatisticsWindow"));
            statistics && statistics->isVisible()) {
            const QLocale german(QLocale::German, QLocale::Germany);
            const QString coupsText = WindowProbe::text(statistics, QStringLiteral("Coups"));
            expect(coupsText == german.toString(coups()),
                   QStringLiteral("statistics: %1 coups, %2 accepted").arg(coupsText).arg(coups()));
            const QString net = WindowProbe::text(statistics, QStringLiteral("Net"));
            const QString wantNet = (want.net > 0 ? QStringLiteral("+") : QString()) +
                                    german.toString(static_cast<qlonglong>(want.net)) +
                                    (want.net == 1 || want.net == -1 ? QStringLiteral(" Stück") : QStringLiteral(" Stücke"));
            expect(net == wantNet, QStringLiteral("statistics: result '%1', expected '%2'").arg(net, wantNet));
        }
        return found;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit1_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                entryAboutToBeConfirmed();
            }
        } else if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ErrorBox")) {
            ++errorBoxes_;
        }
        return false;
    }

private:
    struct Expected {
        QStringList column;
        QString counter;
        QString startBalance;
        int win = 0;
        std::int64_t balance = 0;
        std::int64_t net = 0;  // pieces won less pieces staked
    };

    static QString listText(const QList<int>& numbers)
    {
        QStringList texts;
        for (int n : numbers) {
            texts << QString::number(n);
        }
        return QLatin1Char('[') + texts.join(' ') + QLatin1Char(']');
    }

    // What the displays must show after the actions so far. The permanence
    // column shows the newest numbers since the last "Reset", newest first,
    // except where a stop rule struck: a win empties the place of the fifth
    // newest number before the coup's own goes in on top, and a coup that
    // leaves seven numbers bet empties that of the fifth newest after it.
    // "Reset" leaves the column as it is until the next coup. The counter,
    // the win and the balance change only with a coup; the balance is the
    // start balance in force less the net amount staked over the evening.
    Expected expected() const
    {
        Expected e;
        std::deque<Number> series;
        bool drawn = false;
        int count = 0;
        std::int64_t startBalance = firstStartBalance_;
        e.startBalance = QString::number(firstStartBalance_);
        for (const Action& a : actions_) {
            switch (a.kind) {
            case Action::Number:
                ++count;
                e.net += a.win - a.stake;
                e.balance = startBalance + e.net;
                e.win = a.win;
                if (a.win > 0 && series.size() >= 5) {
                    series[4] = KeineZahl;
                }
                series.push_front(a.number);
                drawn = true;
                e.column.clear();
                for (int i = 0; i < PermanenceColumn::Cells; ++i) {
                    e.column << cellText(i < static_cast<int>(series.size()) ? series[i] : KeineZahl);
                }
                if (a.betAfter == 7 && series.size() >= 5) {
                    series[4] = KeineZahl;
                }
                break;
            case Action::Reset:
                series.clear();
                e.startBalance = QString::number(startBalance);
                break;
            case Action::StartBalance:
                startBalance = IntegerConversion::parse(a.text.toStdString()).value_or(0);
                e.startBalance = a.text;
                break;
            }
        }
        if (!drawn) {
            e.column = QStringList(PermanenceColumn::Cells, QStringLiteral("--"));
        }
        e.counter = count > 0 ? QString::number(count) : QStringLiteral("--");
        return e;
    }

    void note(const QString& what) const { note_(what); }

    // Just before "OK" or Enter: the text to be confirmed and the bet the
    // player sees, which the coming coup must settle.
    void entryAboutToBeConfirmed()
    {
        pending_ = Pending{edit1_->text(), WindowProbe::marked(form_), errorBoxes_};
    }

    void entryConfirmed()
    {
        if (!pending_) {
            fail_(QStringLiteral("an entry was confirmed without a key press or button press before it"));
            return;
        }
        const Pending pending = *pending_;
        pending_.reset();
        const std::optional<std::int32_t> value = IntegerConversion::parse(pending.text.toStdString());
        const bool shouldAccept = value && isWheelNumber(*value);
        const auto& engineCoups = form_->session().coups();
        const int before = coups();
        const int now = static_cast<int>(engineCoups.size());
        if (now != before && now != before + 1) {
            fail_(QStringLiteral("entry '%1': the engine went from %2 to %3 coups").arg(pending.text).arg(before).arg(now));
            return;
        }
        const bool accepted = now == before + 1;
        if (accepted != shouldAccept) {
            fail_(QStringLiteral("entry '%1' was %2").arg(pending.text, accepted ? "accepted" : "rejected"));
            return;
        }
        if (!accepted) {
            ++tally_.rejected;
            note(QStringLiteral("rejected '%1'").arg(pending.text));
            if (errorBoxes_ == pending.errorBoxes) {
                fail_(QStringLiteral("entry '%1' was rejected without an error box").arg(pending.text));
            }
            return;
        }
        const GameSession::Coup& coup = engineCoups.back();
        const int stake = static_cast<int>(pending.marked.size());
        const int win = pending.marked.contains(*value) ? Bank::Payout : 0;
        if (coup.number != *value || coup.stake != stake || coup.win != win) {
            fail_(QStringLiteral("entry '%1' on the bet %2: the engine settled number %3, stake %4, win %5; "
                                 "expected %6, %7, %8")
                      .arg(pending.text, listText(pending.marked))
                      .arg(coup.number)
                      .arg(coup.stake)
                      .arg(coup.win)
                      .arg(*value)
                      .arg(stake)
                      .arg(win));
        }
        if (!edit1_->text().isEmpty()) {
            fail_(QStringLiteral("entry '%1' accepted, but the field still shows '%2'").arg(pending.text, edit1_->text()));
        }
        actions_.push_back({Action::Number, *value, stake, win, static_cast<int>(WindowProbe::marked(form_).size()), {}});
        ++tally_.accepted;
        note(QStringLiteral("accepted %1").arg(*value));
        if (stake >= 5 && stake <= 7) {
            ++tally_.bets[stake - 5];
        }
        tally_.hits += win > 0 ? 1 : 0;
    }

    void undone()
    {
        if (actions_.empty()) {
            fail_(QStringLiteral("undo was triggered with nothing to take back"));
            return;
        }
        const Action last = actions_.back();
        actions_.pop_back();
        ++tally_.undos;
        note(QStringLiteral("undo"));
        if (last.kind == Action::Number) {
            const QString number = QString::number(last.number);
            if (edit1_->text() != number || edit1_->selectedText() != number) {
                fail_(QStringLiteral("undo of %1: the field shows '%2' with '%3' selected")
                          .arg(number, edit1_->text(), edit1_->selectedText()));
            }
        }
    }

    void startBalanceConfirmed()
    {
        const QString text = form2Edit_->text();
        const bool accepted = !form2_->isVisible();
        if (accepted != IntegerConversion::parse(text.toStdString()).has_value()) {
            fail_(QStringLiteral("start balance '%1' was %2").arg(text, accepted ? "accepted" : "rejected"));
        }
        if (accepted) {
            actions_.push_back({Action::StartBalance, 0, 0, 0, 0, text});
            ++tally_.startBalances;
            note(QStringLiteral("start balance '%1'").arg(text));
        }
    }

    struct Pending {
        QString text;
        QList<int> marked;
        int errorBoxes = 0;
    };

    TForm1* form_;
    std::function<void(const QString&)> fail_;
    std::function<void(const QString&)> note_;
    QLineEdit* edit1_;
    QDialog* form2_;
    QLineEdit* form2Edit_;
    std::int64_t firstStartBalance_ = 0;
    std::vector<Action> actions_;
    std::optional<Pending> pending_;
    int errorBoxes_ = 0;
    bool quitConfirmed_ = false;
    Tally tally_;
};

// The monkey: picks an event at random for whatever window is in front,
// sends it, waits until Qt has taken it and the window system has settled,
// and goes on. Driven by a timer, so that it goes on inside the modal loops
// of the dialogs it opens.
class Monkey : public QObject {
    Q_OBJECT

public:
    enum class Pause { None, Finished, WindowEnded, Failed };

    Monkey(const Settings& settings, Xdotool& xdo, XMark& mark)
        : settings_(settings)
        , xdo_(xdo)
        , mark_(mark)
        , random_(settings.seed)
    {
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, &Monkey::tick);
        qApp->installEventFilter(this);
        mark_.onArrival([this] { tick(); });
    }
    ~Monkey() override { mark_.onArrival({}); }

    void attach(TForm1* form)
    {
        form_ = form;
        // The monkey plays at one table: one it opened with "7. Neuer Tisch"
        // would go unwatched (TablesTest and window_tables play several).
        WindowProbe::child<QAction>(form, QStringLiteral("NeuerTisch1"))->setEnabled(false);
        observer_ = std::make_unique<Observer>(
            form, [this](const QString& what) { fail(what); },
            [this](const QString& what) {
                fingerprint(what);
                if (settings_.trace) {
                    std::fprintf(stderr, "  -> %s\n", qPrintable(what));
                }
            });
        ++windows_;
    }
    void detach()
    {
        tally_ += observer_->tally();
        observer_.reset();
        form_ = nullptr;
    }

    Observer& observer() { return *observer_; }

    // Runs until the budget is spent, the window ended, or something failed.
    Pause run()
    {
        pause_ = Pause::None;
        if (!clock_.isValid()) {
            clock_.start();
        }
        state_ = State::Choose;
        timer_.start();
        QEventLoop loop;
        connect(this, &Monkey::paused, &loop, &QEventLoop::quit);
        loop.exec();
        return pause_;
    }

    // Sends one xdotool command and waits until Qt has taken its events.
    bool send(const QString& command)
    {
        QString error;
        if (!xdo_.run(command, &error)) {
            fail(error);
            return false;
        }
        mark_.send();
        return QTest::qWaitFor([this] { return mark_.arrived(); }, 20000);
    }

    void fail(const QString& what)
    {
        if (failure_.isEmpty()) {
            failure_ = QStringLiteral("after event %1: %2").arg(sent_).arg(what);
        }
    }
    QString failure() const { return failure_; }

    // What the run did, for the log. Call before the last detach().
    QString report() const
    {
        Observer::Tally t = tally_;
        if (observer_) {
            t += observer_->tally();
        }
        QStringList windows;
        for (auto it = shown_.begin(); it != shown_.end(); ++it) {
            windows << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        }
        return QStringList{
            QStringLiteral("seed %1: %2 events sent in %3 s, %4 checks")
                .arg(settings_.seed)
                .arg(sent_)
                .arg(clock_.elapsed() / 1000.0, 0, 'f', 1)
                .arg(checks_),
            QStringLiteral("%1 numbers accepted (bets on 5/6/7 numbers: %2/%3/%4, %5 hits), %6 entries rejected, "
                           "%7 undos, %8 resets, %9 start balances")
                .arg(t.accepted)
                .arg(t.bets[0])
                .arg(t.bets[1])
                .arg(t.bets[2])
                .arg(t.hits)
                .arg(t.rejected)
                .arg(t.undos)
                .arg(t.resets)
                .arg(t.startBalances),
            QStringLiteral("shown: ") + windows.join(QStringLiteral(", ")),
            QStringLiteral("%1 main window(s), %2 ended by \"Beenden\"").arg(windows_).arg(windowEnds_),
            QStringLiteral("%1 waits for the window system cut short").arg(settleTimeouts_),
            QStringLiteral("fingerprint of the run %1").arg(fingerprint_, 16, 16, QLatin1Char('0')),
        }.join(QStringLiteral("; "));
    }
    QString recentEvents() const { return recent_.join(QLatin1Char('\n')); }

    // The cross-check of the window's widgets; records a failure.
    bool check()
    {
        ++checks_;
        const QStringList wrong = observer_->inconsistencies();
        if (!wrong.isEmpty()) {
            fail(wrong.join(QStringLiteral("; ")));
        }
        return wrong.isEmpty();
    }

Q_SIGNALS:
    void paused();

protected:
    // Notes the windows and menus shown.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip) {
                shownWindow_ = widget;
            }
            const QString name = watched->objectName();
            if (qobject_cast<QMenu*>(watched)) {
                ++shown_[name.isEmpty() ? QStringLiteral("context menu") : QStringLiteral("menu ") + name];
            } else if (static_cast<QWidget*>(watched)->isWindow() && !name.isEmpty() && name != QLatin1String("Form1")) {
                ++shown_[name];
            }
        }
        return false;
    }

private:
    // Choose and send an event, wait for its mark, wait until the window
    // system has settled, and confirm that with one more mark.
    enum class State { Choose, WaitMark, Settle, Confirm };

    // An event: what it is, for the trace, and either an xdotool command or
    // a direct call (a dialog's close box).
    struct Event {
        QString what;
        QString command;
        std::function<void()> direct;
        int clicks = 0;  // 2: a double click
    };

    // The same numbers from the same seed with every standard library.
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

    // Picks one of the alternatives by weight.
    Event pick(const std::vector<std::pair<int, std::function<Event()>>>& choices)
    {
        int total = 0;
        for (const auto& choice : choices) {
            total += choice.first;
        }
        int r = below(total);
        for (const auto& choice : choices) {
            if (r < choice.first) {
                return choice.second();
            }
            r -= choice.first;
        }
        return choices.back().second();
    }

    static QString keysym(QChar c)
    {
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            return QString(c);
        }
        switch (c.toLatin1()) {
        case ' ': return QStringLiteral("space");
        case '-': return QStringLiteral("minus");
        case '+': return QStringLiteral("plus");
        case '.': return QStringLiteral("period");
        case ',': return QStringLiteral("comma");
        case '$': return QStringLiteral("dollar");
        case '#': return QStringLiteral("numbersign");
        case '/': return QStringLiteral("slash");
        case '*': return QStringLiteral("asterisk");
        case '_': return QStringLiteral("underscore");
        case '!': return QStringLiteral("exclam");
        case '?': return QStringLiteral("question");
        case '%': return QStringLiteral("percent");
        case '(': return QStringLiteral("parenleft");
        case ')': return QStringLiteral("parenright");
        case ';': return QStringLiteral("semicolon");
        case '=': return QStringLiteral("equal");
        case '\'': return QStringLiteral("apostrophe");
        case '"': return QStringLiteral("quotedbl");
        case '@': return QStringLiteral("at");
        default: return QStringLiteral("question");
        }
    }

    QString garbage(int length)
    {
        static const QString alphabet = QStringLiteral("abcxyzXQ$#-+., 0123456789/*!?%()=;'\"@_");
        QString text;
        for (int i = 0; i < length; ++i) {
            text += alphabet[below(static_cast<int>(alphabet.size()))];
        }
        return text;
    }
    QString digits(int length)
    {
        QString text;
        for (int i = 0; i < length; ++i) {
            text += QChar(u'0' + below(10));
        }
        return text;
    }

    // What a player might type into the entry field: mostly a number of the
    // wheel, sometimes in another spelling, out of range, garbage, long, or
    // nothing at all.
    QString entryText()
    {
        const int r = below(100);
        if (r < 55) {
            return QString::number(between(0, 36));
        }
        if (r < 63) {
            const int n = between(0, 36);
            switch (below(5)) {
            case 0: return QStringLiteral(" ") + QString::number(n);
            case 1: return QStringLiteral("+") + QString::number(n);
            case 2: return QStringLiteral("0") + QString::number(n);
            case 3: return QStringLiteral("$") + QString::number(n, 16).toUpper();
            default: return QString::number(n) + QStringLiteral(" ");
            }
        }
        if (r < 73) {
            switch (below(3)) {
            case 0: return QString::number(between(37, 99));
            case 1: return QString::number(-between(1, 36));
            default: return QString::number(between(100, 99999));
            }
        }
        if (r < 85) {
            return garbage(between(1, 8));
        }
        if (r < 92) {
            return chance(50) ? digits(between(11, 60)) : garbage(between(20, 60));
        }
        return QString();
    }

    // What a player might type as a start balance.
    QString balanceText()
    {
        const int r = below(100);
        if (r < 50) {
            return QString::number(between(0, 100000));
        }
        if (r < 60) {
            return QString::number(-between(1, 5000));
        }
        if (r < 70) {
            static const char* const edges[] = {"2147483647", "-2147483648", "2147483648", "$7FFFFFFF",
                                                "0x10",       "  250",        "250 ",       "99999999999"};
            return QLatin1String(edges[below(8)]);
        }
        if (r < 90) {
            return garbage(between(1, 12));
        }
        return QString();
    }

    // Keys that type `text`, replacing what the field holds when `replace`.
    QString typing(const QString& text, bool replace, bool enter)
    {
        QStringList keys;
        if (replace) {
            keys << QStringLiteral("ctrl+a");
            if (text.isEmpty()) {
                keys << QStringLiteral("BackSpace");
            }
        }
        for (QChar c : text) {
            keys << keysym(c);
        }
        if (enter) {
            keys << (chance(90) ? QStringLiteral("Return") : QStringLiteral("KP_Enter"));
        }
        return keys.isEmpty() ? QString() : QStringLiteral("key --delay 0 ") + keys.join(QLatin1Char(' '));
    }

    Event key(const QString& keys) { return {QStringLiteral("key ") + keys, QStringLiteral("key --delay 0 ") + keys, {}}; }

    Event clickAt(const QWidget* widget, const QPoint& pos, int button, const QString& what, int clicks = 1)
    {
        return {QStringLiteral("%1 at %2,%3%4%5")
                    .arg(what)
                    .arg(pos.x())
                    .arg(pos.y())
                    .arg(button == 1 ? QString() : QStringLiteral(" (button %1)").arg(button))
                    .arg(clicks == 1 ? QString() : QStringLiteral(" (%1 clicks)").arg(clicks)),
                clickCommand(widget, pos, button),
                {},
                clicks};
    }
    Event click(const QWidget* widget, const QString& what) { return clickAt(widget, widget->rect().center(), 1, what); }
    Event clickSomewhere(const QWidget* widget, const QString& what, int button = 1, int clicks = 1)
    {
        const QPoint local(below(std::max(1, widget->width())), below(std::max(1, widget->height())));
        return clickAt(widget, local, button, what, clicks);
    }
    Event closeBox(QWidget* window)
    {
        QPointer<QWidget> target(window);
        return {QStringLiteral("close box of %1").arg(window->objectName()), QString(), [target] {
                    if (target) {
                        target->close();
                    }
                }};
    }

    // The main window with nothing in front of it.
    Event forMainWindow()
    {
        QWidget* client = WindowProbe::child<QWidget>(form_, QStringLiteral("ClientArea"));
        QMenuBar* bar = form_->menuBar();
        const auto menuItem = [this, bar](const char* name) {
            const QAction* action = WindowProbe::child<QAction>(form_, QLatin1String(name));
            QAction* item = nullptr;
            for (QAction* a : bar->actions()) {
                if (a == action) {
                    item = a;
                }
            }
            if (item == nullptr) {
                fail(QStringLiteral("no menu bar item %1").arg(QLatin1String(name)));
                return clickSomewhere(bar, QStringLiteral("menu bar"));
            }
            return clickAt(bar, bar->actionGeometry(item).center(), 1,
                           QStringLiteral("menu bar item '%1'").arg(item->text()));
        };
        QWidget* statistics = form_->findChild<QWidget*>(QStringLiteral("StatisticsWindow"));
        const bool statisticsOpen = statistics && statistics->isVisible();
        return pick({
            {40, [&] {
                 const QString text = entryText();
                 return Event{QStringLiteral("type '%1'").arg(text), typing(text, chance(85), chance(80)), {}};
             }},
            {6, [&] { return key(QStringLiteral("Return")); }},
            {4, [&] { return key(QStringLiteral("Tab")); }},
            {2, [&] { return key(QStringLiteral("shift+Tab")); }},
            {3, [&] { return key(QStringLiteral("ctrl+z")); }},
            {1, [&] {  // back a long way
                 const int times = between(2, 8);
                 return key(QStringList(times, QStringLiteral("ctrl+z")).join(QLatin1Char(' ')));
             }},
            {2, [&] { return key(QStringLiteral("Escape")); }},
            {4, [&] { return key(QStringLiteral("space")); }},
            {3, [&] {
                 static const char* const keys[] = {"BackSpace", "Delete", "Left", "Right", "Home", "End", "Up", "Down"};
                 return key(QLatin1String(keys[below(8)]));
             }},
            {10, [&] {
                 static const char* const buttons[] = {"Button1", "Button1", "Button1", "Button1", "Button1",
                                                       "Button1", "Button1", "Button4", "Button2", "Button3"};
                 const QString name = QLatin1String(buttons[below(10)]);
                 return click(WindowProbe::child<QWidget>(client, name), name);
             }},
            {4, [&] {
                 auto* board = WindowProbe::child<QWidget>(client, QStringLiteral("Panel4"));
                 if (chance(70)) {
                     const QString name = QStringLiteral("Label%1").arg(40 + below(WheelNumbers));
                     return click(WindowProbe::child<QWidget>(board, name), QStringLiteral("board ") + name);
                 }
                 return clickSomewhere(board, QStringLiteral("board"));
             }},
            {6, [&] { return clickSomewhere(form_, QStringLiteral("main window")); }},
            {2, [&] { return clickSomewhere(form_, QStringLiteral("main window"), 1, 2); }},
            {1, [&] { return clickSomewhere(client, QStringLiteral("main window"), chance(50) ? 2 : 3); }},
            {6, [&] { return menuItem("Datei1"); }},
            {4, [&] {
                 static const char* const keys[] = {"alt", "alt Down", "alt Return", "alt Right",
                                                    "alt+d", "F10", "alt+i"};
                 return key(QLatin1String(keys[below(7)]));
             }},
            {1, [&] { return menuItem("Info1"); }},
            {1, [&] { return menuItem("N1"); }},
            {statisticsOpen ? 2 : 0, [&] { return clickSomewhere(statistics, QStringLiteral("statistics window")); }},
            {statisticsOpen ? 1 : 0, [&] { return closeBox(statistics); }},
        });
    }

    // A menu or context menu is open.
    Event forPopup(QWidget* popup)
    {
        auto* menu = qobject_cast<QMenu*>(popup);
        return pick({
            {25, [&] { return key(QStringLiteral("Down")); }},
            {8, [&] { return key(QStringLiteral("Up")); }},
            {18, [&] { return key(QStringLiteral("Return")); }},
            {8, [&] { return key(QStringLiteral("Escape")); }},
            {4, [&] { return key(chance(50) ? QStringLiteral("Left") : QStringLiteral("Right")); }},
            {25, [&] {
                 const QList<QAction*> items = menu ? menu->actions() : QList<QAction*>{};
                 if (items.isEmpty()) {
                     return clickSomewhere(popup, QStringLiteral("popup"));
                 }
                 QAction* item = items[below(static_cast<int>(items.size()))];
                 return clickAt(menu, menu->actionGeometry(item).center(), 1,
                                QStringLiteral("menu item '%1'").arg(item->text()));
             }},
            {5, [&] { return clickSomewhere(form_, QStringLiteral("main window, outside the popup")); }},
        });
    }

    // A dialog or an error box is open: random answers.
    Event forModal(QWidget* modal)
    {
        const QString name = modal->objectName();
        const auto button = [&](const char* child) {
            return click(WindowProbe::child<QWidget>(modal, QLatin1String(child)),
                         name + QLatin1Char(' ') + WindowProbe::child<QPushButton>(modal, QLatin1String(child))->text());
        };
        const auto inside = [&] { return clickSomewhere(modal, name); };
        if (name == QLatin1String("ErrorBox")) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            return pick({
                {25, [&] { return key(QStringLiteral("Return")); }},
                {10, [&] { return key(QStringLiteral("space")); }},
                {15, [&] { return key(QStringLiteral("Escape")); }},
                {25, [&] { return click(box->button(QMessageBox::Ok), QStringLiteral("ErrorBox OK")); }},
                {10, [&] { return closeBox(modal); }},
                {10, inside},
                {5, [&] {
                     const QString text = garbage(between(1, 5));
                     return Event{QStringLiteral("type '%1'").arg(text), typing(text, false, false), {}};
                 }},
            });
        }
        if (name == QLatin1String("Form2")) {
            return pick({
                {30, [&] {
                     const QString text = balanceText();
                     return Event{QStringLiteral("type '%1'").arg(text), typing(text, chance(85), chance(20)), {}};
                 }},
                {25, [&] { return button("Button1"); }},
                {8, [&] { return key(chance(70) ? QStringLiteral("Tab") : QStringLiteral("shift+Tab")); }},
                {7, [&] { return key(QStringLiteral("Return")); }},
                {5, [&] { return key(QStringLiteral("space")); }},
                {5, [&] { return key(QStringLiteral("Escape")); }},
                {12, [&] { return closeBox(modal); }},
                {8, inside},
            });
        }
        if (name == QLatin1String("Form4")) {
            // Mostly "Weiterspielen" or the close box: "Beenden" ends this
            // window's run.
            return pick({
                {42, [&] { return button("Button2"); }},
                {35, [&] { return closeBox(modal); }},
                {5, [&] { return key(QStringLiteral("Escape")); }},
                {4, [&] { return key(QStringLiteral("Tab")); }},
                {6, inside},
                {3, [&] { return key(QStringLiteral("Return")); }},
                {5, [&] { return button("Button1"); }},
            });
        }
        if (name == QLatin1String("Form10")) {
            return pick({
                {40, [&] { return button("Button1"); }},
                {30, [&] { return closeBox(modal); }},
                {10, [&] { return key(QStringLiteral("Return")); }},
                {5, [&] { return key(QStringLiteral("space")); }},
                {5, [&] { return key(QStringLiteral("Escape")); }},
                {10, inside},
            });
        }
        return pick({
            {60, [&] { return closeBox(modal); }},
            {40, [&] { return key(QStringLiteral("Escape")); }},
        });
    }

    // In front: a popup, a modal window, or the main window.
    Event choose()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return forPopup(popup);
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            return forModal(modal);
        }
        return forMainWindow();
    }

    // The window system has done what the last event started: a popup or a
    // dialog that opened is on the screen, a dialog has the focus, and
    // otherwise the main window or the statistics window has it (after a
    // dialog closes, the focus comes back a moment later), and the window
    // the event opened, if any, when the window manager gives it the focus.
    // The focus must be there both for Qt and for the X server, so that the
    // next key goes where the next choice expects it.
    static QString inFront()
    {
        const QWidget* popup = QApplication::activePopupWidget();
        const QWidget* modal = QApplication::activeModalWidget();
        const QWindow* focus = QGuiApplication::focusWindow();
        const QWidget* widget = QApplication::focusWidget();
        return QStringLiteral("popup %1, modal %2, focus window %3, focus %4")
            .arg(popup ? popup->objectName() : QStringLiteral("none"), modal ? modal->objectName() : QStringLiteral("none"),
                 focus ? focus->objectName() : QStringLiteral("none"),
                 widget ? widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className())
                        : QStringLiteral("none"));
    }

    bool settled() const
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup->isVisible() && popup->windowHandle() && popup->windowHandle()->isExposed();
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            return modal->isVisible() && modal->windowHandle() && modal->windowHandle()->isExposed() &&
                   QGuiApplication::focusWindow() == modal->windowHandle() && mark_.inputFocus() == modal->winId();
        }
        if (!form_->isVisible()) {
            return true;  // ended by "Beenden"
        }
        const QWindow* focus = QGuiApplication::focusWindow();
        if (!focus || !focus->isVisible() || !focus->isExposed()) {
            return false;
        }
        const QWidget* statistics = form_->findChild<QWidget*>(QStringLiteral("StatisticsWindow"));
        const WId x = mark_.inputFocus();
        if (shownWindow_ && shownWindow_->isVisible()) {
            return focus == shownWindow_->windowHandle() && x == shownWindow_->winId();
        }
        return (focus == form_->windowHandle() && x == form_->winId()) ||
               (statistics && focus == statistics->windowHandle() && x == statistics->winId());
    }

    void stopWith(Pause pause)
    {
        timer_.stop();
        pause_ = pause;
        Q_EMIT paused();
    }

    // Closes the next popup or modal window, or hides it when it is still
    // there after closing (a window may refuse to close, but its modal loop
    // must end); true when none is left.
    bool closeOne()
    {
        QWidget* front = QApplication::activePopupWidget();
        if (!front) {
            front = QApplication::activeModalWidget();
        }
        if (!front) {
            return true;
        }
        if (front == closing_) {
            front->hide();
        } else {
            closing_ = front;
            front->close();
        }
        return false;
    }

    void tick()
    {
        if (busy_ || !timer_.isActive()) {
            return;
        }
        busy_ = true;
        // Several steps at once where nothing needs to be waited for.
        for (State before = state_;; before = state_) {
            step();
            if (state_ == before || state_ == State::WaitMark || !timer_.isActive()) {
                break;
            }
        }
        busy_ = false;
    }

    void step()
    {
        switch (state_) {
        case State::WaitMark:
        case State::Confirm:
            if (!mark_.arrived()) {
                if (deadline_.elapsed() > 20000) {
                    fail(QStringLiteral("the X events of '%1' did not reach the program within 20 s").arg(last_));
                }
                break;
            }
            if (state_ == State::Confirm) {
                // Still settled once the window manager has done what it
                // had to do about the last event.
                state_ = settled() ? State::Choose : State::Settle;
                break;
            }
            if (!secondClick_.isEmpty()) {
                // The second click of a double click, unless the first one
                // opened or closed something.
                const QString command = std::exchange(secondClick_, QString());
                if (QApplication::activePopupWidget() == popupBefore_ &&
                    QApplication::activeModalWidget() == modalBefore_) {
                    QString error;
                    if (!xdo_.run(command, &error)) {
                        fail(error);
                        break;
                    }
                    mark_.send();
                    deadline_.start();
                    break;
                }
            }
            state_ = State::Settle;
            deadline_.start();
            break;
        case State::Settle:
            if (settled()) {
                state_ = State::Confirm;
                mark_.send();
                deadline_.start();
            } else if (deadline_.elapsed() > 3000) {
                ++settleTimeouts_;
                qInfo("window_monkey: after event %d (%s) the window system did not settle within 3 s: %s", sent_,
                      qPrintable(last_), qPrintable(inFront()));
                state_ = State::Choose;
            }
            break;
        case State::Choose:
            break;
        }

        const bool outOfBudget = sent_ >= settings_.events || clock_.elapsed() > settings_.seconds * 1000LL;
        if (!failure_.isEmpty() || (outOfBudget && state_ == State::Choose)) {
            // Wind down: nothing may stay open, so that every modal loop ends.
            if (closeOne()) {
                stopWith(failure_.isEmpty() ? Pause::Finished : Pause::Failed);
            }
            return;
        }
        if (state_ != State::Choose) {
            return;
        }

        const bool front = !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
        if (front && !form_->isVisible()) {
            if (observer_->quitConfirmed()) {
                ++windowEnds_;
                stopWith(Pause::WindowEnded);
            } else {
                fail(QStringLiteral("the main window closed without \"Beenden\""));
            }
            return;
        }
        if (front && sinceCheck_ >= CheckEvery) {
            sinceCheck_ = 0;
            check();
            return;
        }

        const Event event = choose();
        ++sent_;
        ++sinceCheck_;
        last_ = event.what;
        fingerprint(event.what);
        recent_.append(QStringLiteral("%1: %2").arg(sent_).arg(event.what));
        if (recent_.size() > 40) {
            recent_.removeFirst();
        }
        if (settings_.trace) {
            std::fprintf(stderr, "%d: %s [%s] %s\n", sent_, qPrintable(event.what), qPrintable(inFront()), qPrintable(event.command));
            std::fflush(stderr);
        }
        secondClick_ = event.clicks > 1 ? event.command : QString();
        popupBefore_ = QApplication::activePopupWidget();
        modalBefore_ = QApplication::activeModalWidget();
        shownWindow_ = nullptr;
        if (event.direct) {
            event.direct();
        } else if (!event.command.isEmpty()) {
            QString error;
            if (!xdo_.run(event.command, &error)) {
                fail(error);
                return;
            }
        }
        mark_.send();
        state_ = State::WaitMark;
        deadline_.start();
    }

    // FNV-1a over the events and what they did: equal runs, equal prints.
    void fingerprint(const QString& text)
    {
        for (const char byte : text.toUtf8()) {
            fingerprint_ = (fingerprint_ ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
        }
    }

    static constexpr int CheckEvery = 20;

    Settings settings_;
    Xdotool& xdo_;
    XMark& mark_;
    std::mt19937_64 random_;
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer deadline_;
    State state_ = State::Choose;
    Pause pause_ = Pause::None;
    bool busy_ = false;
    TForm1* form_ = nullptr;
    std::unique_ptr<Observer> observer_;
    int sent_ = 0;
    int sinceCheck_ = 0;
    int checks_ = 0;
    int windows_ = 0;
    int windowEnds_ = 0;
    int settleTimeouts_ = 0;
    // A double click is sent as two clicks, the second once the first has
    // arrived: the window manager may swallow a second press that comes
    // while it still holds the first.
    QString secondClick_;
    const QWidget* popupBefore_ = nullptr;
    const QWidget* modalBefore_ = nullptr;
    QPointer<QWidget> shownWindow_;  // the window the last event opened
    QPointer<QWidget> closing_;      // the window closeOne() closed last
    QString last_;
    QStringList recent_;
    Observer::Tally tally_;
    QMap<QString, int> shown_;
    quint64 fingerprint_ = 0xcbf29ce484222325ULL;
    QString failure_;
};

}  // namespace

class WindowMonkeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        WindowProbe::prepareApplication();
        settings_ = Settings::fromEnvironment();
        qInfo("window_monkey: seed %llu, up to %d events, at most %d s (TAVOLIX_MONKEY_SEED, "
              "TAVOLIX_MONKEY_EVENTS, TAVOLIX_MONKEY_SECONDS)",
              static_cast<unsigned long long>(settings_.seed), settings_.events, settings_.seconds);
        QString error;
        if (!mark_.open(&error)) {
            QSKIP(qPrintable(error + QStringLiteral("; window_monkey.sh runs this test under Xvfb")));
        }
        QVERIFY2(xdo_.start(&error), qPrintable(error));
    }

    void cleanupTestCase() { xdo_.stop(); }

    void windowSurvivesAMonkey()
    {
        Monkey monkey(settings_, xdo_, mark_);
        const auto repeat = [&] {
            return QStringLiteral("%1\nlast events:\n%2\nrepeat with TAVOLIX_MONKEY_SEED=%3 TAVOLIX_MONKEY_EVENTS=%4 (and TAVOLIX_MONKEY_TRACE=1 to see every event)")
                .arg(monkey.failure(), monkey.recentEvents())
                .arg(settings_.seed)
                .arg(settings_.events);
        };

        LoneTable form = WindowProbe::openMainWindow();
        QVERIFY2(form, "the main window did not become active");
        monkey.attach(form.get());
        for (;;) {
            const Monkey::Pause pause = monkey.run();
            QVERIFY2(pause != Monkey::Pause::Failed, qPrintable(repeat()));
            if (form->isVisible()) {
                QVERIFY(pause == Monkey::Pause::Finished);
                break;
            }
            // The main window closed, which ends the program: only "Beenden"
            // may do that. Its last state still agrees with itself; then the
            // table is gone, as in the program, and no window is left that
            // would keep the program running (the simulation and the list
            // of the evenings close with the last table). Then a new window
            // starts the next evening.
            QVERIFY2(monkey.observer().quitConfirmed(), "the main window closed without \"Beenden\"");
            QVERIFY2(monkey.check(), qPrintable(repeat()));
            monkey.detach();
            delete form.get();
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                QVERIFY2(!window->isVisible() || window->transientParent() || window->type() == Qt::ToolTip,
                         qPrintable(QStringLiteral("after \"Beenden\" a window stays open: %1").arg(window->title())));
            }
            form.reset();
            form = WindowProbe::openMainWindow();
            QVERIFY2(form, "a new main window did not become active");
            monkey.attach(form.get());
            if (pause == Monkey::Pause::Finished) {
                break;
            }
        }
        QVERIFY2(monkey.check(), qPrintable(repeat()));

        // Still alive: a number typed into the field is played.
        const int coups = monkey.observer().coups();
        auto* edit1 = WindowProbe::child<QLineEdit>(WindowProbe::child<QWidget>(form.get(), "ClientArea"), "Edit1");
        // The monkey may have left a wide window (the simulation) over the
        // main window: the player brings the main window to the front first.
        QVERIFY(monkey.send(QStringLiteral("windowactivate --sync %1").arg(form->winId())));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), form->windowHandle(), 5000);
        QVERIFY(monkey.send(clickCommand(edit1, edit1->rect().center())));
        QVERIFY(monkey.send(QStringLiteral("key --delay 0 ctrl+a 1 7 Return")));
        QTRY_COMPARE_WITH_TIMEOUT(WindowProbe::text(form.get(), "Label99"), QString::number(coups + 1), 10000);
        QCOMPARE(WindowProbe::column(form.get()).first(), QStringLiteral("17"));
        QCOMPARE(monkey.observer().coups(), coups + 1);
        QVERIFY2(monkey.check(), qPrintable(repeat()));

        qInfo("window_monkey: %s", qPrintable(monkey.report()));
        monkey.detach();
        WindowProbe::closeMainWindow(form);
    }

private:
    Settings settings_;
    Xdotool xdo_;
    XMark mark_;
};

QTEST_MAIN(WindowMonkeyTest)
#include "WindowMonkeyTest.moc"
