// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <tuple>
#include <pthread.h>
#include <sched.h>

#include "Appearance.h"
#include "GermanText.h"
#include "SimulationCharts.h"

namespace tavolix {

namespace {

constexpr int ProgressSteps = 1000;

// The figures shown after a run, in this order.
enum Figure {
    Evenings,
    Ahead,
    LossReached,
    TargetReached,
    Mean,
    Median,
    P5,
    P95,
    Staked,
    Edge,
    Drawdown,
    Streak,
    Figures
};

const char* const FigureNames[Figures] = {"Abende",
                                          "Am Ende vorn",
                                          "Verlustgrenze erreicht",
                                          "Gewinnziel erreicht",
                                          "Mittleres Ergebnis",
                                          "Median",
                                          "5 %",
                                          "95 %",
                                          "Gesetzte Stücke",
                                          "Hausvorteil",
                                          "Größter Rückgang",
                                          "Längste Verlustserie"};

QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }

QString percent(double share) { return german().toString(100.0 * share, 'f', 2) + QStringLiteral(" %"); }

QString pieces(long long value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) +
           GermanText::counted(value, QStringLiteral("Stück"), QStringLiteral("Stücke"));
}

QSpinBox* spinBox(const QString& name, int least, int most, int value)
{
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(least, most);
    box->setValue(value);
    box->setGroupSeparatorShown(true);
    return box;
}

// A limit: 0 shows as "keine".
QSpinBox* limitBox(const QString& name)
{
    QSpinBox* box = spinBox(name, 0, INT_MAX, 0);
    box->setSpecialValueText(QStringLiteral("keine"));
    return box;
}

std::optional<std::int64_t> limitOf(const QSpinBox* box)
{
    return box->value() > 0 ? std::optional<std::int64_t>(box->value()) : std::nullopt;
}

int boxValue(const std::optional<std::int64_t>& limit)
{
    return limit ? static_cast<int>(std::clamp<std::int64_t>(*limit, 0, INT_MAX)) : 0;
}

}  // namespace

// What a run and the window share: its stop flag and its progress. Each run
// has its own, so a cancelled run still stopping never counts towards the
// next one.
struct SimulationWindow::Run {
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};  // its thread has nothing left to do but end
    std::atomic<std::uint64_t> coupsDone{0};
    std::atomic<std::uint64_t> total{0};
};

SimulationWindow::SimulationWindow(QWidget* parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SimulationWindow"));
    setWindowTitle(QStringLiteral("Simulation"));
    setFont(Appearance::windowFont());
    setModal(false);

    random_ = new QRadioButton(QStringLiteral("Zufall"));
    random_->setObjectName(QStringLiteral("SourceRandom"));
    random_->setChecked(true);
    coups_ = spinBox(QStringLiteral("CoupsPerEvening"), 0, 100'000'000, 300);
    evenings_ = spinBox(QStringLiteral("Evenings"), 0, INT_MAX, 10'000);
    seed_ = new QLineEdit(QStringLiteral("1"));
    seed_->setObjectName(QStringLiteral("Seed"));
    seed_->setValidator(nullptr);
    newSeed_ = new QPushButton(QStringLiteral("Neuer Startwert"));
    newSeed_->setObjectName(QStringLiteral("NewSeed"));
    newSeed_->setAutoDefault(false);
    connect(newSeed_, &QPushButton::clicked, this, &SimulationWindow::newSeed);

    filesSource_ = new QRadioButton(QStringLiteral("Permanenz-Dateien"));
    filesSource_->setObjectName(QStringLiteral("SourceFiles"));
    filesLabel_ = new QLabel(QStringLiteral("keine gewählt"));
    filesLabel_->setObjectName(QStringLiteral("FileList"));
    filesLabel_->setWordWrap(true);
    chooseFiles_ = new QPushButton(QStringLiteral("Dateien wählen…"));
    chooseFiles_->setObjectName(QStringLiteral("ChooseFiles"));
    chooseFiles_->setAutoDefault(false);
    connect(chooseFiles_, &QPushButton::clicked, this, &SimulationWindow::chooseFiles);
    eveningLength_ = spinBox(QStringLiteral("EveningLength"), 0, 100'000'000, 300);

    startBalance_ = spinBox(QStringLiteral("StartBalance"), INT_MIN, INT_MAX, Bank::DefaultStartBalance);
    lossLimit_ = limitBox(QStringLiteral("LossLimit"));
    winTarget_ = limitBox(QStringLiteral("WinTarget"));

    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(seed_, 1);
    seedRow->addWidget(newSeed_);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(filesLabel_, 1);
    filesRow->addWidget(chooseFiles_);

    auto* form = new QFormLayout;
    form->addRow(random_);
    form->addRow(QStringLiteral("Coups pro Abend:"), coups_);
    form->addRow(QStringLiteral("Abende:"), evenings_);
    form->addRow(QStringLiteral("Startwert:"), seedRow);
    form->addRow(filesSource_);
    form->addRow(QStringLiteral("Dateien:"), filesRow);
    form->addRow(QStringLiteral("Abendlänge (Coups):"), eveningLength_);
    form->addRow(QStringLiteral("Anfangssaldo:"), startBalance_);
    form->addRow(QStringLiteral("Verlustgrenze (Stücke):"), lossLimit_);
    form->addRow(QStringLiteral("Gewinnziel (Stücke):"), winTarget_);
    connect(random_, &QRadioButton::toggled, this, &SimulationWindow::updateSource);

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

    auto* figureGrid = new QGridLayout;
    for (int i = 0; i < Figures; ++i) {
        auto* value = new QLabel(QStringLiteral("–"));
        value->setObjectName(QStringLiteral("Figure%1").arg(i));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figureGrid->addWidget(new QLabel(QString::fromUtf8(FigureNames[i]) + QLatin1Char(':')), i, 0);
        figureGrid->addWidget(value, i, 1);
        figures_.push_back(value);
    }
    figureGrid->setRowStretch(Figures, 1);

    charts_ = std::make_unique<SimulationCharts>(this);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(buttons);
    left->addWidget(progress_);
    left->addWidget(speed_);
    left->addWidget(message_);
    left->addLayout(figureGrid);
    auto* charts = new QVBoxLayout;
    charts->addWidget(charts_->histogram(), 1);
    charts->addWidget(charts_->paths(), 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(charts, 1);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &SimulationWindow::showProgress);

    updateSource();
    setRunning(false);
    // Beside the main window (about 200 pixels wide) on a screen 1280
    // pixels wide, with room for the legends and the figures.
    resize(1040, 760);
}

SimulationWindow::~SimulationWindow()
{
    // Every run checks its stop flag every few thousand coups, so this waits
    // a few milliseconds at most.
    if (run_) {
        run_->stop = true;
        worker_.join();
    }
    for (auto& [thread, run] : stopping_) {
        run->stop = true;
        thread.join();
    }
}

void SimulationWindow::setDefaults(std::int32_t startBalance, const EveningLimits& limits)
{
    if (result_ || running()) {
        showInputs(result_ ? resultInputs_ : runInputs_);
        return;
    }
    startBalance_->setValue(startBalance);
    lossLimit_->setValue(boxValue(limits.lossLimit));
    winTarget_->setValue(boxValue(limits.winTarget));
    if (limits.coupLimit) {
        coups_->setValue(boxValue(limits.coupLimit));
        eveningLength_->setValue(boxValue(limits.coupLimit));
    }
}

void SimulationWindow::showInputs(const SimulationRun::Inputs& in)
{
    const bool random = in.source == SimulationRun::Source::Random;
    (random ? random_ : filesSource_)->setChecked(true);
    (random ? coups_ : eveningLength_)->setValue(static_cast<int>(std::min<std::uint64_t>(in.coups, INT_MAX)));
    if (random) {
        evenings_->setValue(static_cast<int>(std::min<std::uint64_t>(in.evenings, INT_MAX)));
        seed_->setText(QString::number(in.seed));
    } else {
        QStringList files;
        for (const std::string& file : in.files) {
            files << QString::fromStdString(file);
        }
        setFiles(files);
    }
    startBalance_->setValue(in.startBalance);
    lossLimit_->setValue(boxValue(in.lossLimit));
    winTarget_->setValue(boxValue(in.winTarget));
}

void SimulationWindow::setFiles(const QStringList& files)
{
    files_ = files;
    QStringList names;
    for (const QString& file : files) {
        names << QFileInfo(file).fileName();
    }
    filesLabel_->setText(files.isEmpty() ? QStringLiteral("keine gewählt") : names.join(QStringLiteral(", ")));
    filesLabel_->setToolTip(files.join(QLatin1Char('\n')));
}

SimulationRun::Inputs SimulationWindow::inputs() const
{
    SimulationRun::Inputs in;
    in.source = random_->isChecked() ? SimulationRun::Source::Random : SimulationRun::Source::Files;
    in.coups = static_cast<std::uint64_t>(in.source == SimulationRun::Source::Random ? coups_->value()
                                                                                     : eveningLength_->value());
    in.evenings = static_cast<std::uint64_t>(evenings_->value());
    in.seed = seed_->text().trimmed().toULongLong();
    for (const QString& file : files_) {
        in.files.push_back(file.toStdString());
    }
    in.startBalance = startBalance_->value();
    in.lossLimit = limitOf(lossLimit_);
    in.winTarget = limitOf(winTarget_);
    in.threads = std::max(1U, std::thread::hardware_concurrency());
    return in;
}

QString SimulationWindow::message() const { return message_->text(); }

void SimulationWindow::updateSource()
{
    const bool random = random_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{coups_, evenings_, seed_, newSeed_}) {
        widget->setEnabled(random && !running());
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{filesLabel_, chooseFiles_, eveningLength_}) {
        widget->setEnabled(!random && !running());
    }
}

void SimulationWindow::setRunning(bool on)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{random_, filesSource_, startBalance_, lossLimit_, winTarget_, startButton_}) {
        widget->setEnabled(!on);
    }
    cancelButton_->setEnabled(on);
    saveButton_->setEnabled(!on && result_.has_value());
    updateSource();
}

void SimulationWindow::tell(const QString& text, bool error)
{
    message_->setText(text);
    message_->setStyleSheet(error ? QStringLiteral("color: #c00000") : QString());
}

void SimulationWindow::newSeed()
{
    seed_->setText(QString::number(QRandomGenerator::global()->generate64()));
}

void SimulationWindow::chooseFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Permanenz-Dateien wählen"), QString(),
        QStringLiteral("Permanenzen (*.txt *.csv);;Alle Dateien (*)"));
    if (!files.isEmpty()) {
        setFiles(files);
        filesSource_->setChecked(true);
    }
}

void SimulationWindow::start()
{
    if (running()) {
        return;
    }
    const SimulationRun::Inputs in = inputs();
    if (in.source == SimulationRun::Source::Random) {
        bool valid = false;
        seed_->text().trimmed().toULongLong(&valid);
        if (!valid) {
            tell(QStringLiteral("Der Startwert muss eine ganze Zahl von 0 bis 18446744073709551615 sein."), true);
            return;
        }
    }
    if (const std::string error = SimulationRun::check(in); !error.empty()) {
        tell(QString::fromStdString(error), true);
        return;
    }
    joinEnded();
    result_.reset();
    showResult();
    runInputs_ = in;
    auto run = std::make_shared<Run>();
    clock_.start();
    tell(QStringLiteral("Die Simulation läuft…"), false);
    speed_->clear();
    progress_->setValue(0);
    worker_ = std::thread([this, in, run] {
        // The simulating threads (this one and those it starts, which take
        // its policy) are marked as batch work: the same share of the cores,
        // but the window's event loop, waking up, goes first.
        sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
        auto outcome = std::make_shared<SimulationRun::Outcome>();
        try {
            *outcome = SimulationRun::run(in, run->coupsDone, run->total, run->stop);
        } catch (...) {
            // SimulationRun answers its own failures; nothing may end the
            // program and the evening at the table with it.
            outcome->result.reset();
            outcome->error = "Die Simulation ist an einem unerwarteten Fehler gescheitert; es wurde nichts übernommen.";
        }
        run->ended = true;
        QMetaObject::invokeMethod(
            this, [this, run, outcome] { finish(run, outcome); }, Qt::QueuedConnection);
    });
    run_ = std::move(run);
    setRunning(true);
    progressTimer_->start();
}

void SimulationWindow::cancel()
{
    if (!running()) {
        return;
    }
    // The run stops within a few thousand coups; its thread is joined once
    // it has, never here: the table's window would freeze meanwhile.
    run_->stop = true;
    stopping_.emplace_back(std::move(worker_), std::move(run_));
    run_.reset();
    progress_->setValue(0);
    speed_->clear();
    setRunning(false);
    tell(QStringLiteral("Abgebrochen: von diesem Lauf wird nichts übernommen."), false);
    Q_EMIT runEnded();
}

void SimulationWindow::joinEnded()
{
    for (auto it = stopping_.begin(); it != stopping_.end();) {
        if (it->second->ended) {
            it->first.join();  // past its last step: at once
            it = stopping_.erase(it);
        } else {
            ++it;
        }
    }
    if (!running() && stopping_.empty()) {
        progressTimer_->stop();
    }
}

void SimulationWindow::finish(const std::shared_ptr<Run>& run,
                              const std::shared_ptr<SimulationRun::Outcome>& outcome)
{
    if (run != run_) {
        joinEnded();  // a cancelled run has ended
        return;
    }
    worker_.join();  // past its last step: at once
    run_.reset();
    joinEnded();
    if (outcome->result) {
        result_ = std::move(outcome->result);
        resultInputs_ = runInputs_;
        progress_->setValue(ProgressSteps);
        const double seconds = result_->report.seconds;
        const double rate = seconds > 0 ? static_cast<double>(result_->report.totals.coups()) / seconds : 0.0;
        speed_->setText(QStringLiteral("%1 Coups pro Sekunde, fertig nach %2 s")
                            .arg(german().toString(rate, 'f', 0), german().toString(seconds, 'f', 3)));
        tell(QStringLiteral("Fertig."), false);
        showResult();
    } else {
        progress_->setValue(0);
        tell(QString::fromStdString(outcome->error), true);
    }
    setRunning(false);
    Q_EMIT runEnded();
}

void SimulationWindow::showProgress()
{
    joinEnded();
    if (!run_) {
        return;
    }
    const std::uint64_t total = run_->total.load();
    const std::uint64_t done = std::min(run_->coupsDone.load(std::memory_order_relaxed), total);
    if (total == 0) {
        return;
    }
    progress_->setValue(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * ProgressSteps));
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    if (seconds <= 0 || done == 0) {
        return;
    }
    const double rate = static_cast<double>(done) / seconds;
    const double left = static_cast<double>(total - done) / rate;
    speed_->setText(QStringLiteral("%1 Coups pro Sekunde, noch etwa %2 s")
                        .arg(german().toString(rate, 'f', 0), german().toString(left, 'f', 0)));
}

void SimulationWindow::showResult()
{
    if (!result_) {
        for (QLabel* figure : figures_) {
            figure->setText(QStringLiteral("–"));
        }
        charts_->clear();
        return;
    }
    const SimulationRun::Result& r = *result_;
    const NetDistribution& d = r.distribution;
    const SessionStatistics& t = r.report.totals;
    const QLocale de = german();
    const auto evenings = static_cast<std::uint64_t>(r.ends.evenings());
    figures_[Evenings]->setText(de.toString(static_cast<qulonglong>(evenings)));
    figures_[Ahead]->setText(percent(d.shareAhead()));
    figures_[LossReached]->setText(resultInputs_.lossLimit ? percent(r.ends.share(EveningEnd::Loss))
                                                           : QStringLiteral("– (keine Verlustgrenze)"));
    figures_[TargetReached]->setText(resultInputs_.winTarget ? percent(r.ends.share(EveningEnd::Target))
                                                             : QStringLiteral("– (kein Gewinnziel)"));
    figures_[Mean]->setText((d.mean() > 0 ? QStringLiteral("+") : QString()) + de.toString(d.mean(), 'f', 1) +
                            QStringLiteral(" Stücke"));
    figures_[Median]->setText(pieces(d.percentile(50)));
    figures_[P5]->setText(pieces(d.percentile(5)));
    figures_[P95]->setText(pieces(d.percentile(95)));
    figures_[Staked]->setText(de.toString(static_cast<qlonglong>(t.piecesStaked())));
    figures_[Edge]->setText(
        (t.piecesStaked() > 0 ? percent(t.edge()) : QStringLiteral("–")) +
        QStringLiteral(" (Theorie %1)").arg(percent(SessionStatistics::TheoreticalEdge)));
    figures_[Drawdown]->setText(
        GermanText::counted(t.maxDrawdown(), QStringLiteral("Stück"), QStringLiteral("Stücke")));
    figures_[Streak]->setText(GermanText::counted(static_cast<std::int64_t>(t.longestLosingStreak()),
                                                  QStringLiteral("Satz"), QStringLiteral("Sätze")));

    charts_->show(r);
}

void SimulationWindow::save()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Simulation speichern"),
                                                      QStringLiteral("simulation.json"),
                                                      QStringLiteral("JSON (*.json)"));
    if (!path.isEmpty()) {
        saveTo(path);
    }
}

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
    QSaveFile file(path);
    std::string json = SimulationRun::json(*result_, resultInputs_);
    json.push_back('\n');
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(json.data(), static_cast<qint64>(json.size())) != static_cast<qint64>(json.size()) ||
        !file.commit()) {
        tell(QStringLiteral("„%1“ lässt sich nicht schreiben: %2").arg(path, file.errorString()), true);
        return false;
    }
    if (!charts_->save(histogramFile, pathsFile)) {
        tell(QStringLiteral("Die Diagramme lassen sich nicht neben „%1“ speichern.").arg(path), true);
        return false;
    }
    tell(QStringLiteral("Gespeichert: %1 mit %2 und %3")
             .arg(QFileInfo(path).fileName(), QFileInfo(histogramFile).fileName(), QFileInfo(pathsFile).fileName()),
         false);
    return true;
}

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
    cancel();
    QDialog::closeEvent(event);
}

}  // namespace tavolix
