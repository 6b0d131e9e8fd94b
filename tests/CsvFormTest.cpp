// SPDX-License-Identifier: GPL-3.0-or-later
// The two forms of the CSV rows, and the guard against text that a
// spreadsheet would run as a formula.

#include <string>

#include <gtest/gtest.h>

#include "sim/CsvForm.h"

using namespace tavolix;

namespace {

struct FieldCase {
    const char* text;
    const char* plain;
    const char* excel;
};

TEST(CsvForm, FieldsReadBackAsText)
{
    const FieldCase cases[] = {
        {"abend.txt", "abend.txt", "abend.txt"},
        {"=HYPERLINK(1)", "\"'=HYPERLINK(1)\"", "\"'=HYPERLINK(1)\""},
        {"+SUM(1;2)", "\"'+SUM(1;2)\"", "\"'+SUM(1;2)\""},
        {"-a", "\"'-a\"", "\"'-a\""},
        {"@x", "\"'@x\"", "\"'@x\""},
        {"\t=1", "\"'\t=1\"", "\"'\t=1\""},
        {"-inf", "\"'-inf\"", "\"'-inf\""},
        {"=\"a\"", "\"'=\"\"a\"\"\"", "\"'=\"\"a\"\"\""},
        // Numbers stay numbers.
        {"-12", "-12", "-12"},
        {"+5", "+5", "+5"},
        {"-1.5e3", "-1.5e3", "-1.5e3"},
        // The separator of the form, a quote or a line end: quoted.
        {"Müller, Tisch 2", "\"Müller, Tisch 2\"", "Müller, Tisch 2"},
        {"Müller; Tisch 2", "Müller; Tisch 2", "\"Müller; Tisch 2\""},
        {"a\"b", "\"a\"\"b\"", "\"a\"\"b\""},
        {"a\r\nb", "\"a\r\nb\"", "\"a\r\nb\""},
        {"", "", ""},
    };
    const CsvForm plain;
    const CsvForm excel(CsvForm::Kind::Excel);
    for (const FieldCase& c : cases) {
        EXPECT_EQ(plain.field(c.text), c.plain) << c.text;
        EXPECT_EQ(excel.field(c.text), c.excel) << c.text;
    }
}

TEST(CsvForm, HeaderOfEachForm)
{
    EXPECT_EQ(CsvForm().header("coup,number", "Coup,Zahl"), "coup,number\n");
    EXPECT_EQ(CsvForm(CsvForm::Kind::Excel).header("coup,number", "Coup,Zahl"), "\xEF\xBB\xBF" "Coup;Zahl\r\n");
}

}  // namespace
