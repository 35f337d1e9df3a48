// The printer model names that the profile's printer number refers to.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "print/printer_names.h"

TEST(PrinterNames, IndexesAndNames) {
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {0, "AMT Office Printer"},       {15, "C. Itoh 8510 Prowriter"},
        {22, "Canon BJ 10-e Bubble Jet"}, {43, "Epson FX-80"},
        {45, "Epson LQ Series 24-pin"},  {46, "Epson MX-80"},
        {56, "HP LaserJet"},             {88, "Okidata ML92/ML93"},
        {99, "Ricoh PC Laser6000 - 100"}, {121, "Toshiba P321, P321SL/SX"},
        {123, "Toshiba PageLaser 12"},
    };
    for (const Case& c : cases) EXPECT_STREQ(printer_name(c.index), c.name) << c.index;

    std::set<std::string> names;
    for (int i = 0; i < kPrinterCount; ++i) {
        const char* name = printer_name(i);
        ASSERT_NE(name, nullptr);
        EXPECT_GT(std::strlen(name), 0u) << i;
        EXPECT_LE(std::strlen(name), 24u) << i;
        EXPECT_NE(name[std::strlen(name) - 1], ' ') << i;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 124u);
    EXPECT_STREQ(printer_name(-1), "");
    EXPECT_STREQ(printer_name(124), "");
}
