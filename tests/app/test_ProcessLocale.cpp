/*
 * Checks that SetUserLocaleKeepingCNumbers takes the user's locale for character handling but
 * leaves number formatting in the C locale, so printf still writes a decimal point. The test is
 * skipped when no decimal-comma locale is installed. LC_ALL is put back before the checks run.
 */
#include <gtest/gtest.h>

#include "app/ProcessLocale.h"
#include "tests/support/TestFiles.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST(ProcessLocale, UserLocaleForTextButCNumbers) {
    testsupport::CommaLocale probe;  // is a decimal-comma locale installed at all?
    if (!probe.Ok()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    // Reads the name of the locale now in force, which the test then uses as the decimal-comma
    // locale's name.
    const std::string comma = std::setlocale(LC_ALL, nullptr);
    const char* old = std::getenv("LC_ALL");
    const std::string oldValue = old ? old : "";
    // Points the environment at the comma locale, so the user locale that the call picks up is the
    // one whose numbers would differ from C.
    setenv("LC_ALL", comma.c_str(), 1);

    SetUserLocaleKeepingCNumbers();
    const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    char text[32];
    // %g follows LC_NUMERIC, so a comma locale left in force would give "0,5" here instead of
    // "0.5".
    std::snprintf(text, sizeof text, "%g", 0.5);

    if (old)
        setenv("LC_ALL", oldValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(ctype, comma) << "texts follow the user";
    EXPECT_EQ(numeric, "C");
    EXPECT_STREQ(text, "0.5");
}
