// The toolkit's base library set up once for a whole logic test program, for the tests of
// code that runs wxThreads (even constructing one needs it).
#pragma once

#include <gtest/gtest.h>
#include <wx/init.h>

namespace testsupport {

/// Initialises the base library before the first test and releases it after the last;
/// registered once per program by including this header.
class WxBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};
inline ::testing::Environment* const kWxBaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

}  // namespace testsupport
