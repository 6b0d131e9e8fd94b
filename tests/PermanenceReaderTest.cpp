#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameSession.h"
#include "journal/EveningReplay.h"
#include "journal/PermanenceExport.h"
#include "sim/Backtest.h"
#include "sim/CsvWriter.h"
#include "sim/PermanenceReader.h"
#include "tests/support/ScratchFolder.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

// What one text gave: the numbers and reset marks read before the end or a bad token, that token
// if there was one, and whether the text was taken for UTF-16.
struct ReadResult {
    std::vector<Number> numbers;
    std::optional<PermanenceReader::BadToken> bad;
    bool utf16 = false;
};

// Reads a text through a stream (a temporary file: Windows has no memory
// streams), in blocks of the given size so that tokens and comments cross
// block borders.
ReadResult readText(const std::string& text, std::size_t blockSize, std::size_t batchSize = 3)
{
    std::FILE* file = std::tmpfile();
    // EXPECT and a plain return, because ASSERT can only be used in functions that return nothing.
    EXPECT_NE(file, nullptr);
    if (file == nullptr) {
        return {};
    }
    // Written by length, not up to a terminator, since the UTF-16 texts contain zero bytes.
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    PermanenceReader reader(file, blockSize);
    ReadResult result;
    std::vector<Number> batch(batchSize);
    // Zero ends the loop both at the end of the text and at a bad token, so the reason has to be
    // asked from the reader afterwards.
    while (const std::size_t n = reader.read(batch)) {
        // Only the first n entries are new; the rest of the batch may still hold numbers of the
        // previous read.
        result.numbers.insert(result.numbers.end(), batch.begin(), batch.begin() + static_cast<long>(n));
    }
    result.bad = reader.badToken();
    result.utf16 = reader.utf16();
    std::fclose(file);
    return result;
}

TEST(PermanenceReader, ReadsEverySeparatorAndComment)
{
    // Runs of separators give no empty numbers, a comment may follow a number directly, and the
    // last number is ended by the end of the text without a newline. 00 and 07 are read as 0 and
    // 7.
    const std::string text =
        "12,13;16 18\t0\r\n"
        "# a whole line of comment, 99\n"
        "36,,, 7 # the rest: x y 40\n"
        "\n"
        "00,07,5#direct\n"
        "1";
    const std::vector<Number> expected{12, 13, 16, 18, 0, 36, 7, 0, 7, 5, 1};
    // With a block of one byte every token of two digits and every line end of two characters is
    // split.
    for (const std::size_t block : {1, 2, 3, 7, 64, 4096}) {
        const ReadResult r = readText(text, block);
        EXPECT_EQ(r.numbers, expected) << "block " << block;
        EXPECT_FALSE(r.bad.has_value());
    }
    EXPECT_TRUE(readText("", 16).numbers.empty());
    EXPECT_TRUE(readText(" \n# only a comment", 16).numbers.empty());
}

TEST(PermanenceReader, BadTokensWithTheirLine)
{
    struct Case {
        std::string text;
        std::uint64_t line;
        std::string shown;
        std::vector<Number> before;  // numbers read before the bad one
    };
    const std::string longToken(5000, '9');
    // A token is judged as a whole, so 12a gives no 12. Bytes that cannot be printed are shown as
    // escapes and long tokens are cut, but the line stays exact, with blank and comment lines
    // counted.
    const Case cases[] = {
        {"1,2\n3,37,4", 2, "37", {1, 2, 3}},
        {"1\n\n-3", 3, "-3", {1}},
        {"5 +5", 1, "+5", {5}},
        {"7.0", 1, "7.0", {}},
        {"# 40\n1,x\n", 2, "x", {1}},
        {"12a", 1, "12a", {}},
        {std::string("1,\x01\xff", 4), 1, "\\x01\\xff", {1}},
        {"3\n" + longToken + "\n", 2, std::string(PermanenceReader::MaxShown, '9') + "...", {3}},
        {"0000000000000000000000000000000000000000000037", 1, "0000000000000000000000000000000000000000...", {}},
        // Only "R" and "Reset" on their own are resets.
        {"4 r5", 1, "r5", {4}},
        {"R\nRx", 2, "Rx", {PermanenceReader::ResetMark}},
        {"5R", 1, "5R", {}},
        {"Resets", 1, "Resets", {}},
        {"Res", 1, "Res", {}},
        {"RR", 1, "RR", {}},
        {"-R", 1, "-R", {}},
        {"R.", 1, "R.", {}},
    };
    for (const Case& c : cases) {
        for (const std::size_t block : {1, 5, 4096}) {
            // The batch holds 2, 2 and 1 numbers for the three block sizes, so the numbers before
            // a bad token must arrive even when they do not fill a batch: 1, 2, 3 come as two and
            // one.
            const ReadResult r = readText(c.text, block, 1 + block % 4);
            ASSERT_TRUE(r.bad.has_value()) << c.shown;
            EXPECT_EQ(r.bad->line, c.line) << c.shown;
            EXPECT_EQ(r.bad->text, c.shown) << "block " << block;
            EXPECT_EQ(r.numbers, c.before) << c.shown;
        }
    }
    // Leading zeros are still a number from 0 to 36.
    const ReadResult zeros = readText(std::string(3000, '0') + "36", 7);
    // The value decides, not the length: 3002 digits in blocks of 7 are still 36.
    EXPECT_EQ(zeros.numbers, std::vector<Number>{36});
}

// Files as Notepad and Excel save them: a UTF-8 byte-order mark before the
// first number is no part of it; UTF-16 is named as such and nothing of it
// is read.
TEST(PermanenceReader, TakesTheUtf8ByteOrderMarkAndNamesUtf16)
{
    const std::string bom = "\xef\xbb\xbf";
    for (const std::size_t block : {1, 4, 4096}) {
        const ReadResult excel = readText(bom + "12;0;36\r\n5;7\r\n", block);
        EXPECT_EQ(excel.numbers, (std::vector<Number>{12, 0, 36, 5, 7})) << "block " << block;
        EXPECT_FALSE(excel.bad);
        const ReadResult comment = readText(bom + "# Tisch 5\r\n1\r\n", block);
        EXPECT_EQ(comment.numbers, std::vector<Number>{1}) << "block " << block;
        EXPECT_TRUE(readText(bom, block).numbers.empty());
        EXPECT_FALSE(readText(bom, block).bad);

        // Only at the very start: elsewhere the bytes are no number.
        const ReadResult inside = readText("3\n" + bom + "4", block);
        EXPECT_EQ(inside.numbers, std::vector<Number>{3});
        ASSERT_TRUE(inside.bad);
        // The stray mark and the 4 have no separator between them, so they form one token and are
        // refused together.
        EXPECT_EQ(inside.bad->text, "\\xef\\xbb\\xbf4");

        // Both byte orders. The literals are split because an escape takes in the digits that
        // follow it: \xfe directly before a 1 or \0 directly before a 2 would be read as another
        // character. The lengths are given since the texts contain zero bytes.
        for (const std::string& utf16 : {std::string("\xff\xfe" "1\0" "2\0", 6), std::string("\xfe\xff" "\0" "1", 4)}) {
            const ReadResult r = readText(utf16, block);
            EXPECT_TRUE(r.utf16) << "block " << block;
            EXPECT_TRUE(r.numbers.empty());
            EXPECT_FALSE(r.bad);
        }
        EXPECT_FALSE(readText("1\n", block).utf16);
    }
}

TEST(PermanenceReader, ReadsResetTokensInAnyCase)
{
    // Resets arrive in the same list as the numbers, as this mark, so their place between the
    // numbers is kept.
    constexpr Number R = PermanenceReader::ResetMark;
    const std::string text = "1 R 2\nreset,RESET;r\tReSeT\n# R in a comment\nR\n3\nR";
    const std::vector<Number> expected{1, R, 2, R, R, R, R, R, 3, R};
    for (const std::size_t block : {1, 2, 3, 5, 4096}) {
        const ReadResult r = readText(text, block);
        EXPECT_EQ(r.numbers, expected) << "block " << block;
        EXPECT_FALSE(r.bad.has_value());
    }
}

// A temporary file holding `text`, removed with the object.
class TextFile {
public:
    explicit TextFile(const std::string& text)
        : folder_(test::ScratchFolder::create("tavolix-permanence")), path_(Utf8Path::text(folder_ / "permanence.txt"))
    {
        // The stream is a temporary that closes at the end of the statement, so the text is fully
        // on disk before anyone opens the path.
        std::ofstream(folder_ / "permanence.txt") << text;
    }
    ~TextFile() { std::filesystem::remove_all(folder_); }
    const std::string& path() const { return path_; }

private:
    // Declared before path_, which is built from it: members are initialised in this order.
    std::filesystem::path folder_;
    std::string path_;
};

void expectSameFigures(const SessionStatistics& a, const SessionStatistics& b)
{
    EXPECT_EQ(a.coups(), b.coups());
    EXPECT_EQ(a.bets(), b.bets());
    EXPECT_EQ(a.hits(), b.hits());
    EXPECT_EQ(a.piecesStaked(), b.piecesStaked());
    EXPECT_EQ(a.piecesWon(), b.piecesWon());
    EXPECT_EQ(a.balance(), b.balance());
}

// Builds the statistics of a session from its list of coups, giving each coup with the balance
// after it, in the order played, so they can be set against those of a simulator run.
SessionStatistics figuresOf(const GameSession& session)
{
    SessionStatistics statistics(session.firstStartBalance());
    for (const GameSession::Coup& coup : session.coups()) {
        statistics.record({coup.number, coup.stake, coup.win}, coup.balance);
    }
    return statistics;
}

TEST(Backtest, PlaysAResetTokenAsTheGameDoesReset)
{
    const std::vector<Number> numbers{3, 17, 3, 22, 9, 31, 0, 17, 5, 5, 12, 26, 8, 19, 3, 17, 14, 33, 2, 7};
    GameSession session;
    session.startUp(400);
    std::string text = "# resets between the numbers\n";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_TRUE(session.enter(std::to_string(numbers[i])).accepted());
        text += std::to_string(numbers[i]) + (i % 3 == 1 ? " R " : " ");
        if (i % 3 == 1) {
            session.reset();
        }
    }
    const TextFile file(text);
    std::FILE* errors = std::tmpfile();
    Backtest backtest(400);
    ASSERT_TRUE(backtest.playFile(file.path(), nullptr, errors));
    std::fclose(errors);
    EXPECT_TRUE(backtest.rules() == session.game().rules());
    expectSameFigures(backtest.statistics(), figuresOf(session));
}

// An evening exported as a permanence plays in the simulator coup for coup
// as it went at the table: the numbers that stand after the undos, with
// their resets.
TEST(Backtest, PlaysAnExportedEveningAsItWent)
{
    std::vector<JournalAction> actions;
    for (int i = 0; i < 400; ++i) {
        actions.push_back(JournalAction::numberPlayed((i * 13 + i / 7) % 37));
        if (i % 29 == 28) {
            actions.push_back(JournalAction::reset());
        }
        if (i % 17 == 16) {
            actions.push_back(JournalAction::undo());
            actions.push_back(JournalAction::undo());
        }
    }
    EveningInfo info;
    info.id = 7;
    info.startBalance = 1200;
    const ReplayResult evening = replayEvening(actions, info.startBalance);
    ASSERT_EQ(evening.skipped, 0u);

    const TextFile file(PermanenceExport::text(info, actions));
    std::FILE* errors = std::tmpfile();
    Backtest backtest(info.startBalance);
    ASSERT_TRUE(backtest.playFile(file.path(), nullptr, errors));
    std::fclose(errors);
    EXPECT_TRUE(backtest.rules() == evening.session.game().rules());
    expectSameFigures(backtest.statistics(), figuresOf(evening.session));
}

// Cut into evenings with a loss limit: the results an evening leaves out
// after its limit still count as done for the progress (the total is every
// result), and each evening's net result is handed out once, in order: the
// net of its results played alone.
TEST(Backtest, CountsTheResultsLeftOutAtALimitAsDone)
{
    std::vector<std::string> eveningTexts(10);
    for (int i = 0; i < 1000; ++i) {
        // Resets are scattered over the text by a step of 97, so they fall at different places in
        // the evenings of 100. They do not count as results: the progress expected below is 1000.
        eveningTexts[i / 100] += std::to_string((i * 11 + i / 5) % 37) + (i % 97 == 96 ? " R\n" : "\n");
    }
    std::string text;
    for (const std::string& evening : eveningTexts) {
        text += evening;
    }
    const TextFile file(text);
    EveningLimits limits;
    // As small as the smallest bet of 5 pieces: an evening that loses its first such bet stands at
    // -5 and ends there, which leaves results over.
    limits.lossLimit = 5;
    std::vector<Pieces> nets;
    Backtest backtest(Backtest::Options{1000, limits, 100, nullptr, &nets});
    std::atomic<std::uint64_t> coupsDone{0};
    std::FILE* errors = std::tmpfile();
    ASSERT_TRUE(backtest.playFile(file.path(), nullptr, errors, nullptr, &coupsDone));
    backtest.finish();

    // If no evening stopped early, the progress would be 1000 anyway and the test would show
    // nothing.
    ASSERT_LT(backtest.statistics().coups(), 1000u) << "no evening reached the limit";
    EXPECT_EQ(coupsDone.load(), 1000u);
    EXPECT_EQ(backtest.ends().evenings(), 10u);
    ASSERT_EQ(nets.size(), 10u);
    for (std::size_t k = 0; k < nets.size(); ++k) {
        const TextFile eveningFile(eveningTexts[k]);
        // The same limit but no cutting, as the file is one evening already. A fresh Backtest
        // knows nothing of the numbers before, so equal nets show that each evening of the long
        // run also starts anew.
        Backtest alone(Backtest::Options{1000, limits, {}, nullptr, nullptr});
        ASSERT_TRUE(alone.playFile(eveningFile.path(), nullptr, errors));
        EXPECT_EQ(nets[k], alone.statistics().net()) << "evening " << k;
    }
    std::fclose(errors);
}

// A file long enough to be played in many pieces while it is read gives
// what it gives read whole (as with CSV rows, or from memory): the same
// game, figures and progress; a fault far into it refuses it.
TEST(Backtest, PlaysALongFileWhileReadingItAsReadWhole)
{
    std::vector<Number> numbers;
    std::string text;
    for (int i = 0; i < 70000; ++i) {
        const Number n = (i * 7 + i / 37 + (i % 11) * (i % 11)) % 37;
        numbers.push_back(n);
        text += std::to_string(n) + (i % 12 == 11 ? "\n" : " ");
        if (i % 5003 == 5002) {
            numbers.push_back(PermanenceReader::ResetMark);
            text += "R\n";
        }
        if (i % 20000 == 19999) {
            text += "\n";  // a new session: played on without a reset
        }
    }
    const TextFile file(text);
    std::FILE* errors = std::tmpfile();

    Backtest fromMemory(1000);
    ASSERT_TRUE(fromMemory.playNumbers(numbers, file.path()));
    std::atomic<std::uint64_t> bytesDone{0};
    std::atomic<std::uint64_t> coupsDone{0};
    Backtest whileReading(1000);
    ASSERT_TRUE(whileReading.playFile(file.path(), nullptr, errors, &bytesDone, &coupsDone));
    std::string rows;
    CsvWriter csv(rows);
    Backtest readWhole(1000);
    ASSERT_TRUE(readWhole.playFile(file.path(), &csv, errors));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(whileReading.rules() == fromMemory.rules());
    EXPECT_TRUE(readWhole.rules() == fromMemory.rules());
    expectSameFigures(whileReading.statistics(), fromMemory.statistics());
    expectSameFigures(readWhole.statistics(), fromMemory.statistics());
    EXPECT_EQ(coupsDone.load(), 70000u);
    // The file's own size: Windows writes a text file's line ends as CRLF.
    EXPECT_EQ(bytesDone.load(), std::filesystem::file_size(Utf8Path::toPath(file.path())));

    const TextFile refused(text + "17 37 4\n");
    std::FILE* refusal = std::tmpfile();
    Backtest again(1000);
    EXPECT_FALSE(again.playFile(refused.path(), nullptr, refusal));
    std::rewind(refusal);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, refusal), nullptr);
    EXPECT_NE(std::string(line).find("'37' is not a roulette number"), std::string::npos) << line;
    std::fclose(refusal);
    std::fclose(errors);
}

}  // namespace
}  // namespace tavolix
