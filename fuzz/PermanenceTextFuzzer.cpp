// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as a permanence of any layout, and checks what comes out:
// a refused file yields nothing and names a place in it; a read one holds
// only numbers of the wheel and resets, and its sessions written back as a
// plain list read back the same. The warnings are computed on every file
// read.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "permanence/PermanenceText.h"
#include "stats/PermanenceWarnings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tavolix::PermanenceText;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const PermanenceText::Result result = PermanenceText::read(bytes);
    if (result.failure) {
        const tavolix::PermanenceFailure& f = *result.failure;
        const bool wholeFile = f.fault == tavolix::PermanenceFailure::Fault::Empty ||
                               f.fault == tavolix::PermanenceFailure::Fault::OnlyResets ||
                               f.fault == tavolix::PermanenceFailure::Fault::TooLarge;
        if (!result.sessions.empty() || (!wholeFile && (f.line == 0 || f.column == 0)) ||
            f.text.size() > 4 * PermanenceText::MaxShown + 3) {
            std::abort();
        }
        return 0;
    }
    if (result.sessions.empty()) {
        std::abort();
    }
    std::string plain;
    for (const tavolix::PermanenceSession& session : result.sessions) {
        if (session.numbers.empty()) {
            std::abort();
        }
        std::size_t previous = 0;
        for (const std::size_t start : session.lineStarts) {
            if (start <= previous || start >= session.numbers.size()) {
                std::abort();
            }
            previous = start;
        }
        for (const tavolix::Number n : session.numbers) {
            if (n != PermanenceText::ResetMark && !tavolix::isWheelNumber(n)) {
                std::abort();
            }
            plain += n == PermanenceText::ResetMark ? std::string("R") : std::to_string(n);
            plain += ',';
        }
        plain += "\n\n";
    }
    const PermanenceText::Result again = PermanenceText::read(plain);
    if (again.failure || again.sessions.size() != result.sessions.size()) {
        std::abort();
    }
    for (std::size_t s = 0; s < again.sessions.size(); ++s) {
        if (again.sessions[s].numbers != result.sessions[s].numbers) {
            std::abort();
        }
    }
    (void)tavolix::PermanenceWarnings::of(result.sessions);
    return 0;
}
