// Binding a view's window to the shared GL context under X11: a window is drawn into only
// once it is realised with the context's visual, and a failed bind or swap costs one paint
// instead of the X error ending the process.
#pragma once

class wxGLCanvas;
class wxGLContext;

namespace platform {

/// The X visual id `canvas` was made for (the one its GL attributes chose); 0 when it has
/// none. GUI thread.
unsigned long CanvasVisualId(const wxGLCanvas& canvas);

/// True when `canvas` has its X window, that window was created with the visual `visualId`
/// (the shared context's) and it is mapped: it can be bound and drawn into. A window
/// realised with another visual cannot be bound to the context: binding or swapping it
/// raises BadMatch. GUI thread.
bool WindowReadyForContext(const wxGLCanvas& canvas, unsigned long visualId);

/// Makes `context` current on `canvas`. X errors raised by the bind are caught here (the
/// toolkit's handler would end the process); false when the bind failed, raised an error,
/// or left another window current. GUI thread.
bool MakeCurrentChecked(wxGLContext& context, wxGLCanvas& canvas);

/// Shows the back buffer of `canvas`, only while its window is the current GL drawable: a
/// swap of a window the context is not bound to goes to the X server, which refuses it.
/// X errors are caught as in MakeCurrentChecked; false when nothing was shown. GUI thread.
bool SwapBuffersChecked(wxGLCanvas& canvas);

/// An id of the GL context current on this thread (null when none): two calls return the
/// same id exactly when the same context is current. GUI thread.
const void* CurrentGLContextId();

/// Makes the context `contextId` (a CurrentGLContextId of it) current on an unmapped X
/// window of its own, made with the context's visual `visualId`: for work that needs the
/// context when no view can take it, such as deleting its names after the last view that
/// was ever shown has gone. The destructor makes no context current and destroys the
/// window; it must run before the context is destroyed. X errors are caught as in
/// MakeCurrentChecked. GUI thread.
class ScratchGLBinding {
public:
    ScratchGLBinding(const void* contextId, unsigned long visualId);
    ~ScratchGLBinding();
    ScratchGLBinding(const ScratchGLBinding&) = delete;
    ScratchGLBinding& operator=(const ScratchGLBinding&) = delete;
    /// True when the context is current on the scratch window.
    bool Bound() const { return m_bound; }

private:
    unsigned long m_window = 0;    ///< the X window (0: none made)
    unsigned long m_colormap = 0;  ///< its colormap
    bool m_bound = false;
};

}  // namespace platform
