// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QShortcut>
#include <QVBoxLayout>

#include "Appearance.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "SimulationCharts.h"
#include "SimulationFigures.h"
#include "SimulationForm.h"
#include "SimulationRunner.h"
#include "SuggestedFile.h"

namespace tavolix {

namespace {

// The bar counts thousandths of the run instead of coups, whose 64-bit numbers do not fit the int
// of a progress bar.
constexpr int ProgressSteps = 1000;

}  // namespace

// Builds the form, the buttons, the figures and the charts, and places them all in one scrolling
// page. The runner comes last, and setRunning() after it, once everything it locks or unlocks
// exists.
SimulationWindow::SimulationWindow(QWidget* parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SimulationWindow"));
    setWindowTitle(QStringLiteral("Simulation"));
    setFont(Appearance::windowFont());
    setModal(false);

    form_ = new SimulationForm(this);

    startButton_ = new QPushButton(QStringLiteral("Start"));
    startButton_->setObjectName(QStringLiteral("Start"));
    startButton_->setDefault(true);
    connect(startButton_, &QPushButton::clicked, this, &SimulationWindow::start);
    cancelButton_ = new QPushButton(QStringLiteral("Abbrechen"));
    cancelButton_->setObjectName(QStringLiteral("Cancel"));
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &SimulationWindow::cancel);
    saveButton_ = new QPushButton(QStringLiteral("Speichern…"));
    saveButton_->setObjectName(QStringLiteral("Save"));
    saveButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &SimulationWindow::save);
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, this, [this] {
        // The shortcut does not follow the state of the button: without this test, the save key
        // would open the file dialog during a run or with no result.
        if (saveButton_->isEnabled()) {
            save();
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setRange(0, ProgressSteps);
    progress_->setValue(0);
    speed_ = new QLabel;
    speed_->setObjectName(QStringLiteral("Speed"));
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("Message"));
    message_->setWordWrap(true);
    // Room for a message of two lines from the start: the figures below do
    // not jump when one comes.
    message_->setMinimumHeight(2 * message_->fontMetrics().lineSpacing());

    figures_ = std::make_unique<SimulationFigures>();
    charts_ = std::make_unique<SimulationCharts>(this);

    auto* left = new QVBoxLayout;
    left->addLayout(form_->layout());
    left->addLayout(buttons);
    left->addWidget(progress_);
    left->addWidget(speed_);
    left->addWidget(message_);
    left->addLayout(figures_->layout());
    auto* charts = new QVBoxLayout;
    charts->addWidget(charts_->histogram(), 1);
    charts->addWidget(charts_->paths(), 1);
    // Everything in one area that scrolls where the screen is too small for
    // it (a laptop at 150 %): the window then fits beside the table, and
    // the long lines of the file warnings wrap at the width they are given.
    // Where the window is too narrow for the charts beside the inputs, they
    // stand under them (resizeEvent()).
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("SimulationContent"));
    left_ = left;
    page_ = new QBoxLayout(QBoxLayout::LeftToRight, content);
    page_->addLayout(left);
    page_->addLayout(charts, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("SimulationScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    runner_ = new SimulationRunner(this);
    connect(runner_, &SimulationRunner::progressed, this, &SimulationWindow::showProgress);
    connect(runner_, &SimulationRunner::finished, this, &SimulationWindow::finish);

    // Brings the buttons into their first state: Start is free, Cancel locked, and Save locked as
    // well while there is no result.
    setRunning(false);
    // Narrowed beside a table where the screen is full, never below what
    // shows a field and its caption without scrolling sideways.
    setMinimumSize(360, 320);
    // Beside the main window (about 200 pixels wide) on a screen 1280
    // pixels wide, with room for the legends and the figures.
    resize(1040, 760);
}

// The runner, a child, stops its runs and waits for them.
SimulationWindow::~SimulationWindow() = default;

// A result or a run under way comes before the main window's values, so that the fields keep
// matching the figures shown. start() drops the old result, so during a run result_ is empty and
// runInputs_ is shown.
void SimulationWindow::setDefaults(std::int32_t startBalance, const EveningLimits& limits)
{
    if (result_ || running()) {
        form_->show(result_ ? resultInputs_ : runInputs_);
        return;
    }
    form_->setDefaults(startBalance, limits);
}

void SimulationWindow::setFiles(const QStringList& files) { form_->setFiles(files); }

bool SimulationWindow::choosingFiles() const { return form_->choosing(); }

SimulationRun::Inputs SimulationWindow::inputs() const { return form_->inputs(); }

bool SimulationWindow::running() const { return runner_->running(); }

QString SimulationWindow::message() const { return message_->text(); }

void SimulationWindow::setRunning(bool on)
{
    form_->setRunning(on);
    startButton_->setEnabled(!on);
    cancelButton_->setEnabled(on);
    // Depends on result_, which therefore has to be set or dropped before setRunning() is called.
    saveButton_->setEnabled(!on && result_.has_value());
    form_->updateSource();
}

void SimulationWindow::tell(const QString& text, bool error)
{
    message_->setText(text);
    // The empty style sheet takes away the red of an earlier error.
    message_->setStyleSheet(error ? QStringLiteral("color: #c00000") : QString());
}

// Every check comes before the old result is dropped: a refused start leaves the figures, the
// charts and the result to be saved as they were.
void SimulationWindow::start()
{
    if (running()) {
        return;
    }
    // Read once, so that the inputs checked are the very ones played and remembered.
    const SimulationRun::Inputs in = inputs();
    if (in.source == SimulationRun::Source::Files && form_->choosing()) {
        tell(QStringLiteral("Die gewählten Dateien werden noch gelesen: bitte einen Augenblick warten."), true);
        return;
    }
    // Has to be asked of the form: in `in`, a seed that is no number has already become 0, which
    // check() could not tell from a real 0.
    if (in.source == SimulationRun::Source::Random && !form_->seedValid()) {
        tell(QStringLiteral("Der Startwert muss eine ganze Zahl von 0 bis 18446744073709551615 sein."), true);
        return;
    }
    if (const std::string error = SimulationRun::check(in); !error.empty()) {
        tell(QString::fromStdString(error), true);
        return;
    }
    // Dropped before the new run, so that setDefaults() and saveTo() never pair an old result with
    // it; showResult() then empties figures and charts.
    result_.reset();
    showResult();
    // Kept apart from resultInputs_, which changes only when a run has brought a result.
    runInputs_ = in;
    tell(QStringLiteral("Die Simulation läuft…"), false);
    speed_->clear();
    progress_->setValue(0);
    runner_->start(in);
    // Even a very short run cannot finish before this line: the runner queues its answer to this
    // thread's event loop, so finish() unlocks the window after it was locked here.
    setRunning(true);
}

// Once the runner has cancelled, running() is false and a late answer is dropped, so finish() is
// not called for this run. That is why runEnded() is sent from here.
void SimulationWindow::cancel()
{
    if (!running()) {
        return;
    }
    runner_->cancel();
    progress_->setValue(0);
    speed_->clear();
    setRunning(false);
    tell(QStringLiteral("Abgebrochen: von diesem Lauf wird nichts übernommen."), false);
    Q_EMIT runEnded();
}

void SimulationWindow::finish(const std::shared_ptr<SimulationRun::Outcome>& outcome)
{
    // Without a result the outcome carries an error text. The old result was dropped at the start,
    // so the figures and charts stay empty then.
    if (outcome->result) {
        result_ = std::move(outcome->result);
        // The fields of the form may differ by the time of saving; these inputs stay with the
        // result. Both are stored before showResult() reads them.
        resultInputs_ = runInputs_;
        progress_->setValue(ProgressSteps);
        const double seconds = result_->report.seconds;
        // A run too short to measure gives a rate of 0 instead of a division by zero.
        const double rate = seconds > 0 ? static_cast<double>(result_->report.totals.coups()) / seconds : 0.0;
        const QLocale& de = GermanText::locale();
        speed_->setText(QStringLiteral("%1 Coups pro Sekunde, fertig nach %2 s")
                            .arg(de.toString(rate, 'f', 0), de.toString(seconds, 'f', 3)));
        tell(QStringLiteral("Fertig."), false);
        showResult();
    } else {
        progress_->setValue(0);
        tell(QString::fromStdString(outcome->error), true);
    }
    // After result_ is stored, so that Save is unlocked; runEnded() follows last, when the window
    // already shows its final state.
    setRunning(false);
    Q_EMIT runEnded();
}

void SimulationWindow::showProgress(std::uint64_t done, std::uint64_t total, double seconds)
{
    // The runner reports nothing while the total is still 0, so the division holds. As doubles,
    // 250 of 1000 coups give 0.25 and step 250; whole numbers would give 0 until the end.
    progress_->setValue(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * ProgressSteps));
    if (seconds <= 0 || done == 0) {
        return;
    }
    const double rate = static_cast<double>(done) / seconds;
    // After 5 s with 250 of 1000 coups done, the rate is 50 a second, and the 750 left take about
    // 15 s. The test above keeps the rate from being 0.
    const double left = static_cast<double>(total - done) / rate;
    const QLocale& de = GermanText::locale();
    speed_->setText(QStringLiteral("%1 Coups pro Sekunde, noch etwa %2 s")
                        .arg(de.toString(rate, 'f', 0), de.toString(left, 'f', 0)));
}

void SimulationWindow::showResult()
{
    if (!result_) {
        figures_->clear();
        charts_->clear();
        return;
    }
    figures_->show(*result_, resultInputs_);
    charts_->show(*result_);
}

void SimulationWindow::save()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Simulation speichern"),
                                                      SuggestedFile::named(QStringLiteral("simulation.json")),
                                                      QStringLiteral("JSON (*.json)"));
    if (!path.isEmpty()) {
        saveTo(path);
    }
}

// Writes three files: the JSON at `path` exactly as given, and two images whose names come from
// it. "abend.json" gives "abend-histogramm.png" and "abend-verlaeufe.png"; a name without that
// ending is kept whole, so "lauf.txt" gives "lauf.txt-histogramm.png".
bool SimulationWindow::saveTo(const QString& path)
{
    if (!result_) {
        return false;
    }
    QString base = path;
    if (base.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) {
        base.chop(5);
    }
    const QString histogramFile = base + QStringLiteral("-histogramm.png");
    const QString pathsFile = base + QStringLiteral("-verlaeufe.png");
    // Uses the inputs the result was played with, not the fields, which may have been edited
    // since.
    std::string json = SimulationRun::json(*result_, resultInputs_);
    json.push_back('\n');
    if (const QString failure = JournalMessage::writeChosenFile(path, json); !failure.isEmpty()) {
        tell(failure, true);
        return false;
    }
    // The JSON is already written here, and stays when the charts fail.
    if (!charts_->save(histogramFile, pathsFile)) {
        tell(QStringLiteral("Die Diagramme lassen sich nicht neben „%1“ speichern.").arg(path), true);
        return false;
    }
    tell(QStringLiteral("Gespeichert: %1 mit %2 und %3")
             .arg(QFileInfo(path).fileName(), QFileInfo(histogramFile).fileName(), QFileInfo(pathsFile).fileName()),
         false);
    return true;
}

void SimulationWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Beside each other where both fit whole, with room for a scroll bar.
    const int scrollBar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const QMargins margins = page_->contentsMargins();
    // The least width for both side by side. With 300 for the inputs, 400 for a chart, margins of
    // 9 each, a spacing of 6 and a scroll bar of 16, that is 740: at 739 the charts move under the
    // inputs. The scroll bar counts even while hidden, so its appearing does not make the page too
    // narrow.
    const int besideWidth = margins.left() + left_->minimumSize().width() + page_->spacing()
                            + charts_->histogram()->minimumWidth() + margins.right() + scrollBar;
    const auto direction = width() >= besideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Only a real change touches the layout, not every step of a resize.
    if (page_->direction() != direction) {
        page_->setDirection(direction);
    }
}

bool SimulationWindow::chartsBeside() const
{
    return page_->direction() == QBoxLayout::LeftToRight;
}

// Escape ends up here. During a run it only cancels and leaves the window open; pressed again, it
// closes the window.
void SimulationWindow::reject()
{
    if (running()) {
        cancel();
        return;
    }
    QDialog::reject();
}

void SimulationWindow::closeEvent(QCloseEvent* event)
{
    // Has to come first: QDialog::closeEvent() calls reject(), which during a run would only
    // cancel it and leave the window open. With no run under way cancel() does nothing.
    cancel();
    QDialog::closeEvent(event);
}

}  // namespace tavolix
