// SPDX-License-Identifier: GPL-3.0-or-later
// tavolix-sim's help in English and German (Catalogue).

#include "Catalogue.h"

namespace tavolix {

namespace {

// Holds the help of tavolix-sim as constant data, each entry an id followed by its English and its
// German text. Neighbouring literals join without a blank, so a piece that continues a sentence
// must carry its own space, and a lost comma would fuse the two languages into one text. The
// description and the footer bring their own line breaks; the option texts have none.
// OptionDataDir contains a %s for the journal's folder, which both languages must keep. Words such
// as FILE or DATEI inside the option texts repeat the placeholder entries and have to change with
// them.
constexpr Catalogue::Entry Entries[] = {
    {Text::HelpDescription,
     "Plays the 2/3-law game of Tavolix over permanence files, random sessions or the evenings\n"
     "recorded at the window, and reports what it did to the bankroll.",
     "Spielt das System nach dem 2/3-Gesetz von Tavolix über Permanenzdateien, Zufallspartien oder\n"
     "die am Fenster aufgezeichneten Abende und berichtet, was es aus dem Kapital gemacht hat."},
    {Text::HelpFooter,
     "Examples:\n"
     "  tavolix-sim ../shared/permanences/wiesbaden_t1.txt\n"
     "      the game over a real permanence\n"
     "  tavolix-sim --csv coups.csv --start-balance 500 day1.txt day2.txt\n"
     "      every coup of two evenings, one after the other, into coups.csv\n"
     "  tavolix-sim --random 300 --sessions 100000 --json\n"
     "      100,000 evenings of 300 random coups: how often ahead, how deep down\n"
     "  tavolix-sim --random 100000000 --seed 7 --threads 1\n"
     "      one long random session, reproducible by its seed\n"
     "  tavolix-sim --evening-length 300 --stop-loss 100 --target 50 --evenings-csv ev.csv day*.txt\n"
     "      evenings of 300 coups that stop 100 pieces down or 50 up, one row each\n"
     "  tavolix-sim --evening 12 --csv abend12.csv --excel\n"
     "      evening 12 coup by coup, for a German Excel\n"
     "  tavolix-sim --evenings\n"
     "      the evenings played at the window\n"
     "  tavolix-sim --evening last --csv -\n"
     "      the newest of them coup by coup, as the window showed it\n"
     "  tavolix-sim --figures --span 111 ../shared/permanences/wiesbaden_t1.txt\n"
     "      the figures of its last 111 numbers beside those of a fair wheel\n"
     "\n"
     "Exit status: 0 done, 1 output could not be written, 2 bad option or input.",
     "Beispiele:\n"
     "  tavolix-sim ../shared/permanences/wiesbaden_t1.txt\n"
     "      das Spiel über eine echte Permanenz\n"
     "  tavolix-sim --csv coups.csv --start-balance 500 tag1.txt tag2.txt\n"
     "      jeder Coup zweier Abende, einer nach dem anderen, in coups.csv\n"
     "  tavolix-sim --random 300 --sessions 100000 --json\n"
     "      100.000 Abende zu 300 Zufallscoups: wie oft vorn, wie tief im Minus\n"
     "  tavolix-sim --random 100000000 --seed 7 --threads 1\n"
     "      eine lange Zufallspartie, mit ihrem Startwert wiederholbar\n"
     "  tavolix-sim --evening-length 300 --stop-loss 100 --target 50 --evenings-csv ev.csv tag*.txt\n"
     "      Abende zu 300 Coups, die bei 100 Stücken Minus oder 50 Plus enden, je eine Zeile\n"
     "  tavolix-sim --evening 12 --csv abend12.csv --excel\n"
     "      Abend 12 Coup für Coup, für ein deutsches Excel\n"
     "  tavolix-sim --evenings\n"
     "      die am Fenster gespielten Abende\n"
     "  tavolix-sim --evening last --csv -\n"
     "      der neueste davon Coup für Coup, wie das Fenster ihn zeigte\n"
     "  tavolix-sim --figures --span 111 ../shared/permanences/wiesbaden_t1.txt\n"
     "      die Kennzahlen seiner letzten 111 Zahlen neben denen eines fairen Rads\n"
     "\n"
     "Rückgabewert: 0 erledigt, 1 Ausgabe nicht geschrieben, 2 falsche Option oder Eingabe."},
    {Text::LabelUsage, "Usage", "Aufruf"},
    {Text::LabelOptionsInUsage, "OPTIONS", "OPTIONEN"},
    {Text::LabelPositionals, "Positionals", "Argumente"},
    {Text::LabelNeeds, "Needs", "Braucht"},
    {Text::LabelExcludes, "Excludes", "Nicht mit"},
    {Text::GroupOptions, "Options", "Optionen"},
    {Text::PlaceholderFile, "FILE", "DATEI"},
    {Text::PlaceholderFolder, "DIR", "ORDNER"},
    {Text::PositionalFiles, "files", "dateien"},
    {Text::OptionHelp, "Print this help message and exit", "Diese Hilfe zeigen und beenden"},
    {Text::OptionVersion, "Print the version and exit", "Die Version zeigen und beenden"},
    {Text::OptionStartBalance, "Start balance in pieces (default 1000)", "Anfangssaldo in Stücken (sonst 1000)"},
    {Text::OptionCsv,
     "Write one row per coup of the files or the evening to FILE ('-' for standard output) instead of the "
     "summary; a \"Reset\" (an R in a file) is a row with R as its number",
     "Statt der Zusammenfassung eine Zeile je Coup der Dateien oder des Abends in DATEI schreiben ('-' für die "
     "Standardausgabe); ein „Reset“ (ein R in einer Datei) ist eine Zeile mit R als Zahl"},
    {Text::OptionRandom, "Play N random coups per session instead of files",
     "Statt Dateien N Zufallscoups je Partie spielen"},
    {Text::OptionSessions, "With --random: M independent sessions (default 1)",
     "Mit --random: M unabhängige Partien (sonst 1)"},
    {Text::OptionSeed, "With --random: seed of the random numbers (default 1)",
     "Mit --random: Startwert der Zufallszahlen (sonst 1)"},
    {Text::OptionThreads, "With --random: threads to use (default: every core)",
     "Mit --random: so viele Threads (sonst einer je Kern)"},
    {Text::OptionEvenings, "List the evenings recorded at the window, newest first",
     "Die am Fenster aufgezeichneten Abende auflisten, den neuesten zuerst"},
    {Text::OptionEvening,
     "Play the evening ID recorded at the window again, as it was played ('last': the newest)",
     "Den am Fenster aufgezeichneten Abend ID noch einmal spielen, wie er gespielt wurde ('last': den neuesten)"},
    {Text::OptionDataDir, "With --evening or --evenings: the journal in DIR instead of %s",
     "Mit --evening oder --evenings: das Journal in ORDNER statt in %s"},
    {Text::OptionStopLoss,
     "End an evening (a file run, each evening of --evening-length, each random session) once its net result is "
     "L pieces down or worse",
     "Einen Abend (den Lauf über die Dateien, jeden Abend von --evening-length, jede Zufallspartie) beenden, sobald "
     "sein Ergebnis L Stücke im Minus liegt oder tiefer"},
    {Text::OptionTarget, "End an evening once its net result is T pieces up or better",
     "Einen Abend beenden, sobald sein Ergebnis T Stücke im Plus liegt oder höher"},
    {Text::OptionEveningLength,
     "Cut each file into evenings of N results, each started afresh at the start balance",
     "Jede Datei in Abende von N Ergebnissen teilen, jeden neu mit dem Anfangssaldo begonnen"},
    {Text::OptionEveningsCsv,
     "Also write one row per evening or session to FILE ('-' for standard output instead of the summary)",
     "Dazu eine Zeile je Abend oder Partie in DATEI schreiben ('-' für die Standardausgabe statt der "
     "Zusammenfassung)"},
    {Text::OptionExcel,
     "The rows of --csv and --evenings-csv for a German Excel: German column names, ';' between fields, a UTF-8 "
     "byte-order mark first, CRLF line ends (texts that would start a formula are written as text in either form)",
     "Die Zeilen von --csv und --evenings-csv für ein deutsches Excel: deutsche Spaltennamen, ';' zwischen den "
     "Feldern, zuerst eine UTF-8-Bytereihenfolgemarke, CRLF als Zeilenende (Texte, mit denen eine Formel begänne, "
     "werden in beiden Formen als Text geschrieben)"},
    {Text::OptionFigures,
     "Instead of playing: the figures of the last numbers of the files or of --evening (counts, gaps, different "
     "numbers, hottest, chi-square, simple chances, sectors), each beside what a fair wheel gives",
     "Statt zu spielen: die Kennzahlen der letzten Zahlen der Dateien oder von --evening (Häufigkeiten, Abstände, "
     "verschiedene Zahlen, häufigste, Chi-Quadrat, einfache Chancen, Sektoren), jede neben dem, was ein faires Rad "
     "ergibt"},
    {Text::OptionSpan, "With --figures: the last 37, 74 or 111 numbers, or all (default 37)",
     "Mit --figures: die letzten 37, 74 oder 111 Zahlen oder alle (sonst 37)"},
    {Text::OptionJson, "The summary (or the list of evenings, or the figures) as JSON",
     "Die Zusammenfassung (oder die Liste der Abende oder die Kennzahlen) als JSON"},
    {Text::OptionQuiet, "No progress bar", "Keine Fortschrittsanzeige"},
    {Text::OptionFiles,
     "Permanence files: numbers 0-36 separated by commas, semicolons, blanks or line breaks ('#' starts a "
     "comment), one number a line (its chances' words may follow: '28 schwarz'), CSV with a number column "
     "(Number, Winning Number, Zahl, Coup) and a date column (Datum, Date), JSON, or blocks under casino, table "
     "and date, holding a list or a table as copied from a casino's page (Uhrzeit, Zahl, Farbe); UTF-8, UTF-16 or "
     "Latin-1; '-' reads standard input. Each file is a series of its own, its sessions one after the other.",
     "Permanenzdateien: Zahlen 0–36, getrennt durch Kommas, Semikolons, Leerzeichen oder Zeilenwechsel ('#' "
     "beginnt einen Kommentar), eine Zahl je Zeile (die Wörter ihrer Chancen dürfen folgen: „28 schwarz“), CSV mit "
     "einer Zahlenspalte (Number, Winning Number, Zahl, Coup) und einer Datumsspalte (Datum, Date), JSON oder "
     "Blöcke unter Spielbank, Tisch und Datum mit einer Liste oder einer Tabelle, wie sie von der Seite einer "
     "Spielbank kopiert wird (Uhrzeit, Zahl, Farbe); UTF-8, UTF-16 oder Latin-1; '-' liest die Standardeingabe. "
     "Jede Datei ist eine Reihe für sich, ihre Abschnitte einer nach dem anderen."},
    {Text::OptionNewestFirst, "The files list their newest number first (default: oldest first)",
     "Die Dateien nennen ihre neueste Zahl zuerst (sonst die älteste zuerst)"},
};

}  // namespace

// Hands out a view of the table, not a copy. The entries are constants with static storage, so the
// span and the texts it leads to stay valid for the whole run of the program. The texts state
// facts that are set elsewhere: the exit statuses 0, 1 and 2 mirror ExitStatus, and the defaults,
// such as 1000 pieces or a span of 37, are plain words here. Changing one of those in code leaves
// the help as it was until both languages are edited too.
std::span<const Catalogue::Entry> Catalogue::help()
{
    // The span takes its length from the array's type, so a new entry is included without a count
    // to maintain.
    return Entries;
}

}  // namespace tavolix
