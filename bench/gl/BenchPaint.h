// Driving a view of a running program from a benchmark: events handled for a while, and one
// paint as the view's paint handler runs it.
#pragma once

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "view/gui/MainGLCanvas.h"

namespace bench {

/// Handles the toolkit's events for about `ms` milliseconds.
inline void Pump(int ms) {
    for (int i = 0; i < ms / 5 + 1; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

/// One paint of `view` as its paint handler runs it, finished on the GL side.
inline void Paint(MainGLCanvas_cls& view) {
    view.Render();
    glFinish();
    GbPaintBusy = false;
}

}  // namespace bench
