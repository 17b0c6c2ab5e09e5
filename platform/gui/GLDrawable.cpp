// X11 and GLX calls of the views' window binding.
#include "platform/gui/GLDrawable.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <wx/glcanvas.h>
#include <wx/utils.h>

#include "platform/Trace.h"

namespace platform {
namespace {

// Errors of the requests made while a trap is set; the toolkit's own handler (which ends
// the process on any error it did not expect) is put back afterwards.
int g_trappedError = 0;

int RecordError(Display*, XErrorEvent* e) {
    if (g_trappedError == 0) g_trappedError = e->error_code;
    return 0;
}

class XErrorTrap {
public:
    explicit XErrorTrap(Display* d) : m_display(d) {
        // Requests sent before the trap are answered first, under the toolkit's handler
        // (its own traps see their errors); the trap's requests are synced in Finish, so
        // no error of theirs arrives later.
        XSync(m_display, False);
        g_trappedError = 0;
        m_old = XSetErrorHandler(RecordError);
    }
    ~XErrorTrap() { XSetErrorHandler(m_old); }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    /// Waits for the server's answer to everything sent so far; the first error code or 0.
    int Finish() {
        XSync(m_display, False);
        return g_trappedError;
    }

private:
    Display* m_display;
    int (*m_old)(Display*, XErrorEvent*) = nullptr;
};

Display* CanvasDisplay() { return static_cast<Display*>(wxGetX11Display()); }

void ReportTrapped(const char* what, int code) {
    // A view that cannot be drawn now is drawn by a later paint; the line is for tracing.
    Trace(std::string(what) + ": X error " + std::to_string(code) + ", the paint is skipped");
}

}  // namespace

unsigned long CanvasVisualId(const wxGLCanvas& canvas) {
    const auto* vi = static_cast<const XVisualInfo*>(canvas.GetXVisualInfo());
    return vi ? vi->visualid : 0;
}

namespace {

// The attributes of `canvas`'s X window when it has one made with `visualId`.
bool WindowWithVisual(const wxGLCanvas& canvas, unsigned long visualId, XWindowAttributes& a) {
    Display* d = CanvasDisplay();
    const Window w = canvas.GetXWindow();
    if (!d || !w || !visualId) return false;
    {
        XErrorTrap trap(d);
        const Status ok = XGetWindowAttributes(d, w, &a);
        if (trap.Finish() != 0 || !ok) return false;
    }
    return a.visual && XVisualIDFromVisual(a.visual) == visualId;
}

}  // namespace

bool WindowReadyForContext(const wxGLCanvas& canvas, unsigned long visualId) {
    XWindowAttributes a{};
    return WindowWithVisual(canvas, visualId, a) && a.map_state == IsViewable;
}

bool MakeCurrentChecked(wxGLContext& context, wxGLCanvas& canvas) {
    Display* d = CanvasDisplay();
    const Window w = canvas.GetXWindow();
    if (!d || !w) return false;
    XErrorTrap trap(d);
    const bool bound = context.SetCurrent(canvas);
    const int error = trap.Finish();
    if (error != 0) {
        ReportTrapped("binding a view", error);
        return false;
    }
    return bound && glXGetCurrentDrawable() == w;
}

bool SwapBuffersChecked(wxGLCanvas& canvas) {
    Display* d = CanvasDisplay();
    const Window w = canvas.GetXWindow();
    if (!d || !w || glXGetCurrentDrawable() != w) return false;
    XErrorTrap trap(d);
    const bool shown = canvas.SwapBuffers();
    const int error = trap.Finish();
    if (error != 0) {
        ReportTrapped("showing a view", error);
        return false;
    }
    return shown;
}

const void* CurrentGLContextId() {
    return glXGetCurrentContext();
}

ScratchGLBinding::ScratchGLBinding(const void* contextId, unsigned long visualId) {
    Display* d = CanvasDisplay();
    if (!d || !contextId || !visualId) return;
    XVisualInfo wanted{};
    wanted.visualid = visualId;
    int count = 0;
    XVisualInfo* vi = XGetVisualInfo(d, VisualIDMask, &wanted, &count);
    if (!vi) return;
    XErrorTrap trap(d);
    const Window root = RootWindow(d, vi->screen);
    m_colormap = XCreateColormap(d, root, vi->visual, AllocNone);
    XSetWindowAttributes a{};
    a.colormap = m_colormap;
    a.border_pixel = 0;
    m_window =
        XCreateWindow(d, root, 0, 0, 1, 1, 0, vi->depth, InputOutput, vi->visual, CWColormap | CWBorderPixel, &a);
    XFree(vi);
    // The context's own handle: the id is what glXGetCurrentContext gave for it.
    GLXContext context = static_cast<GLXContext>(const_cast<void*>(contextId));
    const bool bound = m_window && glXMakeCurrent(d, m_window, context);
    const int error = trap.Finish();
    if (error != 0) ReportTrapped("binding a scratch window", error);
    m_bound = bound && error == 0 && glXGetCurrentContext() == context;
}

ScratchGLBinding::~ScratchGLBinding() {
    Display* d = CanvasDisplay();
    if (!d) return;
    XErrorTrap trap(d);
    if (m_bound) glXMakeCurrent(d, None, nullptr);
    if (m_window) XDestroyWindow(d, m_window);
    if (m_colormap) XFreeColormap(d, m_colormap);
    trap.Finish();
}

}  // namespace platform
