// The program's user-interface fonts are set process-wide: a test that sets them keeps the
// ones it found and puts them back, so that no later test runs with what it left.
#pragma once

#include "common/gui/AppFonts.h"

#include <wx/font.h>

namespace testsupport {

/// Keeps GoAppFonts and GiScreenDPI as they are when made, and puts them back when destroyed.
class KeptAppFonts {
public:
    KeptAppFonts() : m_dpi(GiScreenDPI) {
        for (int i = 0; i < 4; ++i) m_fonts[i] = GoAppFonts[i];
    }
    ~KeptAppFonts() {
        for (int i = 0; i < 4; ++i) GoAppFonts[i] = m_fonts[i];
        GiScreenDPI = m_dpi;
    }
    KeptAppFonts(const KeptAppFonts&) = delete;
    KeptAppFonts& operator=(const KeptAppFonts&) = delete;

private:
    wxFont m_fonts[4];
    int m_dpi;
};

}  // namespace testsupport
