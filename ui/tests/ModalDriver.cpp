/*
 * Drives modal windows from timers, because the code under test blocks in the window's own event
 * loop, where timers still fire. onNext() polls for a visible window of the wanted class and
 * retires its timer before it runs the action. After a failure or a timeout, closeAll() clears
 * what is open and guardFailedTest() repeats that every 20 ms until QTest no longer reports a
 * failed test.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace tavolix {

namespace {
// Once a test has failed, the rest of it may open modal windows that nothing
// drives: close them as they come, until the next test function starts.
void guardFailedTest()
{
    static QPointer<QTimer> guard;
    if (guard) {
        return;
    }
    guard = new QTimer(qApp);
    guard->setInterval(20);
    QObject::connect(guard, &QTimer::timeout, []() {
        if (!QTest::currentTestFailed()) {
            guard->deleteLater();
            guard = nullptr;
            return;
        }
        ModalDriver::closeAll();
    });
    guard->start();
}
}  // namespace

void ModalDriver::onNext(const char* className, std::function<void(QWidget*)> act, int seconds)
{
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, name = QByteArray(className), act, seconds]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->inherits(name.constData())) {
            // The timer stops before act(), which may run an event loop of its own, where another
            // tick would act a second time.
            timer->stop();
            timer->deleteLater();
            delete clock;
            act(modal);
            if (QTest::currentTestFailed()) {
                closeAll();
                guardFailedTest();
            }
            return;
        }
        if (clock->elapsed() > 1000 * static_cast<qint64>(seconds)) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            QTest::qFail(qPrintable(QStringLiteral("no modal %1 was shown").arg(QString::fromLatin1(name))),
                         __FILE__, __LINE__);
            closeAll();
            guardFailedTest();
        }
    });
    timer->start();
}

void ModalDriver::closeAll()
{
    // Ten rounds bound the loop, as a window can refuse to close or open another one when it does.
    for (int i = 0; i < 10; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        modal->close();
        QCoreApplication::processEvents();
    }
}

}  // namespace tavolix
