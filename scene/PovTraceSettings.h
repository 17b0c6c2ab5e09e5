// The trace depth of the POV-Ray scene (the advanced settings dialog edits it with the
// output group's antialias values).
#pragma once

#include "scene/PageSettings.h"

class PovOutputSettings_cls;

/// "PovMaxTraceLevel=". Has no page of its own. GUI thread.
class PovTraceSettings_cls : public PageSettings_cls {
public:
    explicit PovTraceSettings_cls(PovOutputSettings_cls* output);

    /// "\tmax_trace_level N\n" for the global_settings block.
    wxString PovGlobalText() const;

    PovOutputSettings_cls* output;  ///< the output group whose antialias values the dialog edits
    ConfItemINT_cls maxTraceLevel;  ///< "PovMaxTraceLevel=", 1..256
};
