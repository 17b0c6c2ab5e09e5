// What a view calls on the program: its scene and overlay drawers, the frame and time it
// shows, the busy and buffer checks, the exposure, and the pick, export and capture
// callbacks. The program's central object owns one and hands it to every view it builds;
// a window test builds its own. It also owns the GL context those views share (GLShared_cls).
#pragma once

#include <functional>
#include <memory>

#include "view/ViewCameras.h"

class ExposureSettings_cls;
class GLCamera_cls;
class GLShared_cls;
class GLProjection_cls;
class LightSRCCtrl_cls;
class MainGLCanvas_cls;
class MouseBindings_cls;
class TimeCtrl_cls;
class wxFont;
class wxString;
class wxWindow;
struct ViewInfoLine_cls;

/// What the scene drawer is told about one draw. The projection and model-view matrices
/// are loaded, the matrix mode is GL_MODELVIEW and the viewport is set when it is called.
struct SceneDrawArgs {
    int view = 0;        ///< view index 0..4
    int subView = 0;     ///< sub-view 0..3 (fisheye and panorama draw four)
    int width = 0;       ///< size of the target (buffer or window)
    int height = 0;
    bool offScreen = false;  ///< drawing into a sub-view buffer
    double time = 0;     ///< normalised scene time of the draw
    const GLCamera_cls* camera = nullptr;
    const GLProjection_cls* projection = nullptr;
};

/// Draws the scene of one view pass.
using SceneDrawer = std::function<void(MainGLCanvas_cls& view, const SceneDrawArgs& args)>;

/// Draws a view's 2-D overlays (time text, legends) into a w x h target: the window at its
/// client size, or the capture's overlay buffer at the output size. A 2-D projection of
/// the target (origin lower left, one unit per pixel) is loaded and the viewport set; the
/// drawer may change any GL state inside a push/pop of all attributes.
using OverlayDrawer = std::function<void(MainGLCanvas_cls& view, int w, int h)>;

/// Holds the views' shared GL objects inside the services. A copy holds none (the GL objects
/// belong to the views built with the original), and assigning services keeps the objects
/// this one holds, so a test may reset its callbacks while its views live.
class GLSharedSlot_cls {
public:
    GLSharedSlot_cls();
    GLSharedSlot_cls(const GLSharedSlot_cls&);
    GLSharedSlot_cls& operator=(const GLSharedSlot_cls&) { return *this; }
    /// Deletes the GL objects; their views must have gone before (their names were
    /// released when the last one went).
    ~GLSharedSlot_cls();
    std::unique_ptr<GLShared_cls> owner;
};

/// Every member may be left empty (or null): the view then does without it, as each
/// member says. The object outlives every view built with it; views call it on the GUI
/// thread only, and its owner may change a member between paints.
class ViewServices_cls {
public:
    // The shared GL context ---------------------------------------------------------------
    /// The GL objects of the views built with these services; made with the first view
    /// (AttachView) and emptied, their names released, when the last one goes (DetachView).
    /// Null before the first view.
    GLShared_cls* GL() const { return m_gl.owner.get(); }
    /// Called by a view when it is built: the first one makes the context on its window.
    GLShared_cls& AttachView(MainGLCanvas_cls& view);
    /// Called by a view when it goes: the last one releases every name of the context
    /// while it is current and deletes the context.
    void DetachView(MainGLCanvas_cls& view);
    /// Called when the last view has gone and the context with it, every name released,
    /// with the owner: its registry counts the names deleted with the context current and
    /// those only forgotten. Empty in the program (window tests check the release).
    std::function<void(const GLShared_cls& owner)> glReleased;

    // Drawing ---------------------------------------------------------------------------
    /// The program's scene passes (empty: nothing but the background is drawn).
    SceneDrawer programDrawer;
    /// A drawer that takes the place of the program's passes while it is set (window tests
    /// draw known shapes through it).
    SceneDrawer sceneDrawer;
    /// The 2-D overlays drawn after every scene draw (empty: none).
    OverlayDrawer overlayDrawer;
    /// True while the program's scene passes have particles to draw (empty: never). Asked
    /// before each paint: a software GL driver's frame records are settled before the first
    /// one that draws particles (RecycleDriverFrames).
    std::function<bool()> particlesToDraw;
    /// Called at the end of each view's GL set-up (its first paint), context current; the
    /// program sets up what needs a context once (the exposure program).
    std::function<void(MainGLCanvas_cls& view)> glInit;
    /// Called after a scene draw, before the buffers are swapped, with the view's context
    /// current and its picture in the back buffer (window tests read pixels there).
    std::function<void(MainGLCanvas_cls& view)> paintProbe;
    /// The screen items (orientation indicator, item-edit-mode icons) drawn after the
    /// capture; off until the program turns them on (window tests look at bare pictures).
    bool screenItems = false;

    // The scene ---------------------------------------------------------------------------
    /// The scene's camera path and anchor, which views follow under "Camera Path" and key
    /// (empty until the program has made them). Every view built with these services reads
    /// them here.
    ScenePaths_cls scenePaths;
    /// The scene's lights: the scene passes light and shadow with them and the items pass
    /// draws and picks them (null: one default light, no light items). Not owned.
    LightSRCCtrl_cls* lights = nullptr;

    // What is shown ---------------------------------------------------------------------
    /// True while the loaders, the configuration reader, Save or Quit hold the views.
    std::function<bool()> busy;
    /// "PREF_USE_FBO=": true draws through the off-screen buffers (empty: true).
    std::function<bool()> useFBO;
    /// The frame, sub-frame and normalised time the views draw (empty: 0, 0, 0).
    std::function<void(int& frame, int& sub, double& time)> frameSource;
    /// Asked at the start of every scene draw to make the displayed frame ready (it may wait
    /// for the reader) and to start the prefetch.
    std::function<void()> frameRequest;
    /// The time model whose motion-blur samples and output steps the views follow (null:
    /// no motion blur, step 0). Not owned.
    TimeCtrl_cls* time = nullptr;
    /// The exposure settings applied while a scene image is copied into its eye buffer
    /// (null: none). Not owned.
    ExposureSettings_cls* exposure = nullptr;
    /// Fills the data side of a view's info line (frame time, particle and copy counts,
    /// pick hit, selected object, mouse position); empty: no info line is drawn.
    std::function<void(MainGLCanvas_cls& view, ViewInfoLine_cls& info)> infoSource;

    // Mouse and picking -----------------------------------------------------------------
    /// The bindings every view matches the mouse against (the preferences; null: none).
    /// Not owned.
    const MouseBindings_cls* bindings = nullptr;
    /// Called with the first pick name under a click bound to "Item Selection" (0 camera
    /// path, 1 anchor, 10..16 lights, 20 + 20 x list + index filters); never with -1.
    std::function<void(int name)> pickSelect;
    /// Draws the pick forms with their names: `request` 1 the selectable items, 2 the
    /// selected object's gizmo (axis names under the object's). Empty: the filters' boxes
    /// and the gizmo.
    std::function<void(int request, double t)> pickDrawer;
    /// Shows a view's context menu in place of the toolkit's (modal) pop-up while set;
    /// window tests record the request through it. Empty: the menu pops up.
    std::function<void(MainGLCanvas_cls& view, int x, int y)> menuPopup;

    // Export and capture ----------------------------------------------------------------
    /// True while a data export run holds the main view: its paints export the shown frame
    /// (through the frame request) and draw nothing.
    std::function<bool()> exportMode;
    /// Writes the POV-Ray files of the frame a view in POV-Ray animation mode just drew;
    /// called after each paint that drew (DrawnFrame and DrawnSub give the step).
    std::function<void(MainGLCanvas_cls& view)> povAnimation;
    /// Told the path of every snapshot saved (the frame remembers it as "LastOpenedFileIMG=").
    std::function<void(const wxString& path)> snapshotSaved;
    /// A view that writes the frames of image sequences exists (the program's main view;
    /// set by the frame once it has built it). Until then the image-sequence dialog's
    /// render buttons are disabled and say why.
    bool sequenceCaptureView = false;

    // Pages ------------------------------------------------------------------------------
    /// Asks the user for a font face starting from `initial`; true with the chosen face in
    /// `face` (the Overlay page's "Custom" time style). Empty: the toolkit's font dialog on
    /// `parent`; window tests answer through it.
    std::function<bool(wxWindow* parent, const wxFont& initial, wxString& face)> fontChooser;

    /// The drawer of a scene pass: the test drawer while one is set, else the program's.
    const SceneDrawer& Drawer() const { return sceneDrawer ? sceneDrawer : programDrawer; }
    /// The frame, sub-frame and normalised time the views draw now.
    void SourceFrame(int& frame, int& sub, double& t) const {
        frame = 0, sub = 0, t = 0;
        if (frameSource) frameSource(frame, sub, t);
    }
    bool Busy() const { return busy && busy(); }
    bool UseFBO() const { return !useFBO || useFBO(); }
    bool Exporting() const { return exportMode && exportMode(); }
    bool ParticlesToDraw() const { return particlesToDraw && particlesToDraw(); }

private:
    GLSharedSlot_cls m_gl;
};
