// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonNumbers.h"

#include "PermanenceTokens.h"

namespace tavolix {

namespace {

using Fault = PermanenceFailure::Fault;

// Nesting deeper than this is no permanence, and would only cost stack.
constexpr int MaxDepth = 64;

// Reads the text in one pass with pos_ as the only state, so a Parser serves for one read(). The
// methods that read a value expect the blanks before it to be passed already. Numbers go into the
// session as they are met; after a failure it still holds those before the fault.
class Parser {
public:
    explicit Parser(std::string_view text)
        : text_(text)
    {
    }

    std::optional<PermanenceFailure> read(PermanenceSession& session)
    {
        space();
        if (!take('[')) {
            return bad();
        }
        space();
        // An empty array is accepted here and leaves the session without numbers; judging that is
        // left to the caller.
        if (take(']')) {
            return end();
        }
        for (;;) {
            space();
            if (auto failure = element(session)) {
                return failure;
            }
            space();
            if (take(']')) {
                return end();
            }
            // Two elements need a comma between them: "[1 2]" fails at the 2.
            if (!take(',')) {
                return bad();
            }
        }
    }

private:
    // Only blanks may follow the closing bracket; anything else is reported where it begins.
    std::optional<PermanenceFailure> end()
    {
        space();
        if (pos_ == text_.size()) {
            return std::nullopt;
        }
        return bad();
    }

    // Takes one element of the outer array. An object is read to its closing brace even after its
    // number was found, so that the next element starts in the right place.
    std::optional<PermanenceFailure> element(PermanenceSession& session)
    {
        if (peek() == '{') {
            ++pos_;
            bool found = false;
            space();
            if (take('}')) {
                return bad();  // an object without its number
            }
            for (;;) {
                space();
                std::string_view key;
                if (!string(key)) {
                    return bad();
                }
                space();
                if (!take(':')) {
                    return bad();
                }
                space();
                // The key is compared as written, with any escapes left in it.
                if (PermanenceTokens::lower(key) == "number") {
                    if (auto failure = number(session, true)) {
                        return failure;
                    }
                    // The depth starts at 1 for the values of this object.
                    found = true;
                } else if (!skip(1)) {
                    return bad();
                }
                space();
                if (take('}')) {
                    break;
                }
                if (!take(',')) {
                    return bad();
                }
            }
            // The closing brace has just been taken, so pos_ - 1 points back at it as the place
            // where the number is missing.
            return found ? std::nullopt : std::optional(PermanenceTokens::at(Fault::BadJson, text_, pos_ - 1, "}"));
        }
        return number(session, false);
    }

    // A number of the wheel: a JSON number, or in an object also a string.
    std::optional<PermanenceFailure> number(PermanenceSession& session, bool quoted)
    {
        // For a quoted number this is the place of the opening quote, which a fault then reports.
        const std::size_t start = pos_;
        std::string_view token;
        // In a plain array a quote is not opened; it stays part of the token, which
        // PermanenceTokens::number judges as a whole.
        if (quoted && peek() == '"') {
            if (!string(token)) {
                return bad();
            }
        } else {
            // Only finds where the token ends. Whether it is a number is decided below, so a fault
            // can show the whole token.
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ']' && text_[pos_] != '}' &&
                   text_[pos_] != ' ' && text_[pos_] != '\n' && text_[pos_] != '\t') {
                ++pos_;
            }
            token = text_.substr(start, pos_ - start);
        }
        Number value = 0;
        if (const auto fault = PermanenceTokens::number(token, value, false)) {
            // An empty token has nothing to show, so the character found in its place is given
            // instead.
            return PermanenceTokens::at(*fault, text_, start, token.empty() ? text_.substr(start, 1) : token);
        }
        session.numbers.push_back(value);
        return std::nullopt;
    }

    // Passes over any value.
    bool skip(int depth)
    {
        // Tested before anything is read, so the recursion ends however deep the text nests. Each
        // level of object or array adds 1.
        if (depth > MaxDepth) {
            return false;
        }
        const char c = peek();
        if (c == '"') {
            std::string_view ignored;
            return string(ignored);
        }
        if (c == '{' || c == '[') {
            // Objects and arrays share the loop below; they differ in the closing character and in
            // the key before each value.
            const char close = c == '{' ? '}' : ']';
            ++pos_;
            space();
            if (take(close)) {
                return true;
            }
            for (;;) {
                space();
                if (c == '{') {
                    std::string_view key;
                    if (!string(key)) {
                        return false;
                    }
                    space();
                    if (!take(':')) {
                        return false;
                    }
                    space();
                }
                if (!skip(depth + 1)) {
                    return false;
                }
                space();
                if (take(close)) {
                    return true;
                }
                if (!take(',')) {
                    return false;
                }
            }
        }
        // A number, true, false or null.
        const std::size_t start = pos_;
        // Only the characters are checked, not their order, as the value is not used.
        while (pos_ < text_.size() && std::string_view("+-.0123456789eEtruefalsn").find(text_[pos_]) != std::string_view::npos) {
            ++pos_;
        }
        // Having moved nowhere means that no value stands here, as in "[,".
        return pos_ > start;
    }

    // Gives the characters between the quotes as a view into the text, with escapes left as
    // written.
    bool string(std::string_view& out)
    {
        if (!take('"')) {
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            // A backslash takes the next character with it, so that \" does not end the string. At
            // the end of the text this can step one beyond it, hence the >= below.
            pos_ += text_[pos_] == '\\' ? 2 : 1;
        }
        if (pos_ >= text_.size()) {
            return false;
        }
        out = text_.substr(start, pos_ - start);
        ++pos_;
        return true;
    }

    void space()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
            ++pos_;
        }
    }

    // At the end it gives '\0', so callers can compare without testing the bounds themselves.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    // Moves only on a match. After a failed take, pos_ still stands on the unexpected character,
    // which is what bad() reports.
    bool take(char c)
    {
        if (peek() != c) {
            return false;
        }
        ++pos_;
        return true;
    }

    PermanenceFailure bad() const
    {
        return PermanenceTokens::at(Fault::BadJson, text_, pos_,
                                    pos_ < text_.size() ? text_.substr(pos_, 1) : std::string_view());
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<PermanenceFailure> JsonNumbers::read(std::string_view text, PermanenceSession& session)
{
    session.line = 1;
    return Parser(text).read(session);
}

}  // namespace tavolix
