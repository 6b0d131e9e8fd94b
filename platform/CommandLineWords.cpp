// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandLineWords.h"

namespace tavolix {

namespace {

// Cuts a command line in one pass from left to right, with `at` as the only position. The
// program's name is read first under simpler rules, then each argument with its own `quoted`
// state, which decides whether a blank ends the word and whether a "*" or "?" marks it as a
// wildcard. The result has at least one word, even for an empty line.
bool blank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<CommandLineWords::Word> CommandLineWords::split(std::string_view line)
{
    std::vector<Word> words;
    std::size_t at = 0;
    const std::size_t end = line.size();
    // The program's name: no escapes.
    Word program;
    if (at < end && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        // Without a closing quote the rest of the line is the name.
        program.text = line.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
        at = close == std::string_view::npos ? end : close + 1;
    }
    // Text right after the closing quote still belongs to the name.
    while (at < end && !blank(line[at])) {
        program.text += line[at++];
    }
    words.push_back(std::move(program));

    while (true) {
        while (at < end && blank(line[at])) {
            ++at;
        }
        if (at >= end) {
            break;
        }
        Word word;
        bool quoted = false;
        while (at < end) {
            const char c = line[at];
            if (c == '\\') {
                std::size_t count = 0;
                while (at + count < end && line[at + count] == '\\') {
                    ++count;
                }
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and leave the quote to open or close a group.
                if (at + count < end && line[at + count] == '"') {
                    word.text.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        word.text += '"';
                        at += count + 1;
                    } else {
                        at += count;  // the quote is read next
                    }
                } else {
                    word.text.append(count, '\\');
                    at += count;
                }
            } else if (c == '"') {
                // The group stays open after a doubled quote, so "a""b" reads as a"b.
                if (quoted && at + 1 < end && line[at + 1] == '"') {
                    word.text += '"';
                    at += 2;
                } else {
                    quoted = !quoted;
                    ++at;
                }
            } else if (blank(c) && !quoted) {
                break;
            } else {
                if ((c == '*' || c == '?') && !quoted) {
                    word.wildcard = true;
                }
                word.text += c;
                ++at;
            }
        }
        // Pushed even when empty, so that "" counts as an argument.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace tavolix
