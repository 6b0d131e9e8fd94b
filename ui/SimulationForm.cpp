// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <optional>
#include <thread>

#include "ChosenFilesReader.h"
#include "ErrorBox.h"
#include "PermanenceOrderQuestion.h"

namespace tavolix {

namespace {

// Lines of warnings under the files.
constexpr qsizetype MaxWarningLines = 4;

// The range goes in before the value, because a spin box clamps a value to the range it has at
// that moment: with Qt's default of 0 to 99, a value of 300 would become 99. The box has no parent
// until its layout is placed in a window.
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

// The counterpart of boxValue(): the 0 that shows as "keine" becomes no limit at all, not a limit
// of zero.
std::optional<std::int64_t> limitOf(const QSpinBox* box)
{
    return box->value() > 0 ? std::optional<std::int64_t>(box->value()) : std::nullopt;
}

// A limit is 64 bits wide and a spin box holds an int, so the value is clamped: 3000000000 shows
// as 2147483647. No limit, and a negative one, become 0.
int boxValue(const std::optional<std::int64_t>& limit)
{
    return limit ? static_cast<int>(std::clamp<std::int64_t>(*limit, 0, INT_MAX)) : 0;
}

// `text` with places to break the line in every word too long for a
// narrow column (a file name such as "wiesbaden_tisch_5_april_2024.txt"):
// after its underscores, hyphens, dots and slashes, and at least every 16
// characters. A label wraps only between words and would cut such a name
// off at its edge. Shorter words stay as they are.
QString wrappable(const QString& text)
{
    constexpr qsizetype LongestWord = 24;
    constexpr qsizetype LongestPiece = 16;
    const QChar breakHere(0x200B);  // zero width space
    QString wrapped;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = from;
        // Each round takes one word and then the white space after it. If the text starts with a
        // space the word is empty, and the white space loop below still moves `from` on, so the
        // loop ends.
        while (to < text.size() && !text[to].isSpace()) {
            ++to;
        }
        const QStringView word = QStringView(text).sliced(from, to - from);
        if (word.size() <= LongestWord) {
            wrapped += word;
        } else {
            qsizetype piece = 0;
            for (qsizetype i = 0; i < word.size(); ++i) {
                wrapped += word[i];
                ++piece;
                const bool last = i + 1 == word.size();
                // The name above has 32 characters, more than 24, and is cut into "wiesbaden_",
                // "tisch_", "5_", "april_", "2024." and "txt". A word of 40 letters without such
                // characters gets breaks after the 16th and the 32nd. Nothing is added after the
                // last character, where the word ends anyway.
                if (!last && (piece >= LongestPiece || QStringView(u"_-./\\").contains(word[i]))) {
                    wrapped += breakHere;
                    piece = 0;
                }
            }
        }
        // White space is copied as it is, so the line breaks between joined warnings survive.
        for (; to < text.size() && text[to].isSpace(); ++to) {
            wrapped += text[to];
        }
        from = to;
    }
    return wrapped;
}

QPushButton* sideButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // Not the default when it has the focus: Enter still starts the run.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Creates the widgets first, then puts them into the rows of layout_. They have no parent of their
// own here; they get one when the window places the layout. random_ is checked before its signal
// is connected, so the first updateSource() has to be called by hand at the end.
SimulationForm::SimulationForm(QWidget* window)
    : QObject(window)
    , window_(window)
{
    random_ = new QRadioButton(QStringLiteral("Zufall"));
    random_->setObjectName(QStringLiteral("SourceRandom"));
    random_->setChecked(true);
    // The boxes let 0 through; the window passes the inputs to SimulationRun::check() before it
    // starts a run.
    coups_ = spinBox(QStringLiteral("CoupsPerEvening"), 0, 100'000'000, 300);
    evenings_ = spinBox(QStringLiteral("Evenings"), 0, INT_MAX, 10'000);
    seed_ = new QLineEdit(QStringLiteral("1"));
    seed_->setObjectName(QStringLiteral("Seed"));
    // The field takes any text; seedValid() judges it when a run is to start.
    seed_->setValidator(nullptr);
    newSeed_ = sideButton(QStringLiteral("Neuer Startwert"), QStringLiteral("NewSeed"));
    connect(newSeed_, &QPushButton::clicked, this, &SimulationForm::newSeed);

    filesSource_ = new QRadioButton(QStringLiteral("Permanenz-Dateien"));
    filesSource_->setObjectName(QStringLiteral("SourceFiles"));
    filesLabel_ = new QLabel(QStringLiteral("keine gewählt"));
    filesLabel_->setObjectName(QStringLiteral("FileList"));
    filesLabel_->setWordWrap(true);
    chooseFiles_ = sideButton(QStringLiteral("Dateien wählen…"), QStringLiteral("ChooseFiles"));
    connect(chooseFiles_, &QPushButton::clicked, this, &SimulationForm::chooseFiles);
    // What the reader warns of in the files chosen: they are played all
    // the same.
    fileWarnings_ = new QLabel;
    fileWarnings_->setObjectName(QStringLiteral("FileWarnings"));
    fileWarnings_->setWordWrap(true);
    fileWarnings_->setTextFormat(Qt::PlainText);
    fileWarnings_->hide();
    // The names and warnings wrap at the width the other fields give the
    // column: however long they are, they never widen the window.
    for (QLabel* label : {filesLabel_, fileWarnings_}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(policy);
    }
    reader_ = new ChosenFilesReader(this);
    eveningLength_ = spinBox(QStringLiteral("EveningLength"), 0, 100'000'000, 300);

    startBalance_ = spinBox(QStringLiteral("StartBalance"), INT_MIN, INT_MAX, Bank::DefaultStartBalance);
    lossLimit_ = limitBox(QStringLiteral("LossLimit"));
    winTarget_ = limitBox(QStringLiteral("WinTarget"));

    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(seed_, 1);
    seedRow->addWidget(newSeed_);
    // The button first, the names under it: a row of their own, where they
    // wrap as they must.
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(chooseFiles_);
    filesRow->addStretch(1);

    layout_ = new QFormLayout;
    layout_->addRow(random_);
    layout_->addRow(QStringLiteral("Coups pro Abend:"), coups_);
    layout_->addRow(QStringLiteral("Abende:"), evenings_);
    layout_->addRow(QStringLiteral("Startwert:"), seedRow);
    layout_->addRow(filesSource_);
    layout_->addRow(QStringLiteral("Dateien:"), filesRow);
    layout_->addRow(QString(), filesLabel_);
    layout_->addRow(QString(), fileWarnings_);
    layout_->addRow(QStringLiteral("Abendlänge (Coups):"), eveningLength_);
    layout_->addRow(QStringLiteral("Anfangssaldo:"), startBalance_);
    layout_->addRow(QStringLiteral("Verlustgrenze (Stücke):"), lossLimit_);
    layout_->addRow(QStringLiteral("Gewinnziel (Stücke):"), winTarget_);
    // One connection is enough: the two radio buttons exclude each other, so choosing either one
    // toggles random_.
    connect(random_, &QRadioButton::toggled, this, &SimulationForm::updateSource);
    updateSource();
}

// A snapshot of the fields, not checked here. Files and their orders are filled in whatever the
// source is, and `source` says which inputs count.
SimulationRun::Inputs SimulationForm::inputs() const
{
    SimulationRun::Inputs in;
    in.source = random_->isChecked() ? SimulationRun::Source::Random : SimulationRun::Source::Files;
    // The two sources have separate boxes for the length of an evening; only the one of the chosen
    // source is read.
    in.coups = static_cast<std::uint64_t>(in.source == SimulationRun::Source::Random ? coups_->value()
                                                                                     : eveningLength_->value());
    in.evenings = static_cast<std::uint64_t>(evenings_->value());
    in.seed = seed_->text().trimmed().toULongLong();
    for (const QString& file : files_) {
        in.files.push_back(file.toStdString());
    }
    in.newestFirst = newestFirst_;
    in.startBalance = startBalance_->value();
    in.lossLimit = limitOf(lossLimit_);
    in.winTarget = limitOf(winTarget_);
    // hardware_concurrency() may answer 0 when the number is unknown; a run still gets one thread.
    in.threads = std::max(1U, std::thread::hardware_concurrency());
    return in;
}

// Trims and converts just as inputs() does, so both judge the same text. An empty field is not
// valid, nor is 18446744073709551616, one more than 64 bits hold.
bool SimulationForm::seedValid() const
{
    bool valid = false;
    seed_->text().trimmed().toULongLong(&valid);
    return valid;
}

// Loss limit and win target are always overwritten, with "keine" where none is set. Without a coup
// limit the two boxes for coups keep what they show, as 0 coups there would not mean "no limit".
void SimulationForm::setDefaults(std::int32_t startBalance, const EveningLimits& limits)
{
    startBalance_->setValue(startBalance);
    lossLimit_->setValue(boxValue(limits.lossLimit));
    winTarget_->setValue(boxValue(limits.winTarget));
    if (limits.coupLimit) {
        coups_->setValue(boxValue(limits.coupLimit));
        eveningLength_->setValue(boxValue(limits.coupLimit));
    }
}

// Fills only the fields of the source used; those of the other source keep their contents. Counts
// are cut to INT_MAX before the cast, and the spin box then clamps them to its own range.
void SimulationForm::show(const SimulationRun::Inputs& in)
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
        // The files are not read again and nobody is asked: the orders come with the inputs, and
        // showFiles() finds the warnings kept from the first reading.
        takeFiles(files, in.newestFirst);
    }
    startBalance_->setValue(in.startBalance);
    lossLimit_->setValue(boxValue(in.lossLimit));
    winTarget_->setValue(boxValue(in.winTarget));
}

// An empty list clears the choice at once, without the reader. Otherwise files_ stays untouched
// until askOrder() has every answer.
void SimulationForm::setFiles(const QStringList& files)
{
    if (files.isEmpty()) {
        takeFiles({}, {});
        return;
    }
    // Set before the reading begins: it locks the button for choosing files and makes the window
    // refuse to start a run from files. askOrder() takes it back.
    choosing_ = true;
    filesLabel_->setText(QStringLiteral("werden gelesen…"));
    updateSource();
    reader_->read(files, [this](const std::vector<ChosenFile>& read) { askOrder(read); });
}

// Runs when the reader has finished with all the files. `taken` and `newestFirst` grow together,
// so that the entry at an index belongs to the file at the same index; a refused file enters
// neither.
void SimulationForm::askOrder(const std::vector<ChosenFile>& read)
{
    QStringList taken;
    std::vector<bool> newestFirst;
    for (const ChosenFile& file : read) {
        if (!file.refusal.isEmpty()) {
            ErrorBox::show(window_, file.refusal);
            continue;
        }
        const PermanenceOrderQuestion::Answer answer =
            PermanenceOrderQuestion::ask(window_, QFileInfo(file.path).fileName(), file.count, file.top, file.bottom);
        if (answer == PermanenceOrderQuestion::Answer::Cancel) {
            // Cancelling drops the answers already given too: at the third of three files, the
            // first two are not taken either.
            taken.clear();
            break;
        }
        const bool turned = answer == PermanenceOrderQuestion::Answer::NewestFirst;
        taken << file.path;
        newestFirst.push_back(turned);
        // Kept by file and order because the reader warns separately for each order: index 0 for
        // oldest first, 1 for newest first. This has to happen before takeFiles(), whose
        // showFiles() looks the warnings up.
        warnings_[{file.path, turned}] = file.warnings[turned ? 1 : 0];
    }
    choosing_ = false;
    // Empty after a cancel, but also when every file was refused. The label still says "werden
    // gelesen…" and has to be written again.
    if (taken.isEmpty()) {
        showFiles();  // those chosen before
        updateSource();
        return;
    }
    takeFiles(taken, newestFirst);
    filesSource_->setChecked(true);
    // Needed even after setChecked(): if the files were the source already, nothing toggles, and
    // the button would stay locked although choosing_ is false again.
    updateSource();
}

// The resize keeps one order for each file, which showFiles() relies on when it indexes: three
// files with an empty list get three times false, oldest first, and surplus entries are cut off.
void SimulationForm::takeFiles(const QStringList& files, const std::vector<bool>& newestFirst)
{
    files_ = files;
    newestFirst_ = newestFirst;
    newestFirst_.resize(static_cast<std::size_t>(files.size()), false);
    showFiles();
}

void SimulationForm::showFiles()
{
    QStringList names;
    QStringList warnings;
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const bool turned = newestFirst_[static_cast<std::size_t>(i)];
        names << QStringLiteral("%1 (%2)").arg(QFileInfo(files_[i]).fileName(),
                                              turned ? QStringLiteral("neueste zuerst")
                                                     : QStringLiteral("älteste zuerst"));
        // find() rather than operator[], which would add an empty entry for files never read here.
        const auto known = warnings_.find({files_[i], turned});
        if (known != warnings_.end()) {
            for (const QString& warning : known->second) {
                warnings << QStringLiteral("Hinweis: ") + warning;
            }
        }
    }
    filesLabel_->setText(files_.isEmpty() ? QStringLiteral("keine gewählt") : wrappable(names.join(QStringLiteral(", "))));
    filesLabel_->setToolTip(files_.join(QLatin1Char('\n')));
    // A few lines at most beside the figures; all of them when the mouse
    // points at them.
    fileWarnings_->setToolTip(warnings.size() > MaxWarningLines ? warnings.join(QLatin1Char('\n')) : QString());
    // The tooltip above has taken the full list before it is shortened here. With 6 warnings, 3
    // stay and the last line counts 6 - 3 = 3 more, so 4 entries show; exactly 4 warnings are
    // shown whole.
    if (warnings.size() > MaxWarningLines) {
        const qsizetype more = warnings.size() - (MaxWarningLines - 1);
        warnings.resize(MaxWarningLines - 1);
        warnings << QStringLiteral("… und %1 weitere Hinweise (alle beim Zeigen mit der Maus)").arg(more);
    }
    fileWarnings_->setText(wrappable(warnings.join(QLatin1Char('\n'))));
    fileWarnings_->setVisible(!warnings.isEmpty());
}

void SimulationForm::setRunning(bool on)
{
    // Remembered for updateSource(), which otherwise would unlock the fields of the source in the
    // middle of a run.
    running_ = on;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{random_, filesSource_, startBalance_, lossLimit_, winTarget_}) {
        widget->setEnabled(!on);
    }
}

void SimulationForm::updateSource()
{
    const bool random = random_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{coups_, evenings_, seed_, newSeed_}) {
        widget->setEnabled(random && !running_);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{filesLabel_, fileWarnings_, eveningLength_}) {
        widget->setEnabled(!random && !running_);
    }
    // Locked while files are read as well, so that no second choice is made from the dialog
    // meanwhile; the length of the evening can still be changed.
    chooseFiles_->setEnabled(!random && !running_ && !choosing_);
}

// Any 64-bit number can come out, and its decimal form is one seedValid() accepts.
void SimulationForm::newSeed()
{
    seed_->setText(QString::number(QRandomGenerator::global()->generate64()));
}

// A cancelled dialog gives an empty list. Passed on, it would make setFiles() clear the files
// chosen before.
void SimulationForm::chooseFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        window_, QStringLiteral("Permanenz-Dateien wählen"), QString(),
        QStringLiteral("Permanenzen (*.txt *.csv *.json);;Alle Dateien (*)"));
    if (!files.isEmpty()) {
        setFiles(files);
    }
}

}  // namespace tavolix
