// Entry of the logic test programs: no display, no wx application object.
#include <gtest/gtest.h>

#include <clocale>

#include "tests/support/CrashBacktrace.h"

int main(int argc, char** argv) {
    testsupport::ShowStackOnCrash();
    ::testing::InitGoogleTest(&argc, argv);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
