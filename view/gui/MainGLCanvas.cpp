// The drawing road of one view.
#include "view/gui/MainGLCanvas.h"

#include <GL/gl.h>

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>

#include "common/CommandIds.h"
#include "common/gui/WidgetCommon.h"
#include "platform/gui/GLDrawable.h"
#include "timeline/TimeCtrl.h"
#include "view/BufferSide.h"
#include "view/CaptureSequence.h"
#include "view/gui/AxisIndicator.h"
#include "view/gui/BitmapText.h"
#include "view/gui/FBO.h"
#include "view/gui/GLInfo.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLShared.h"
#include "view/gui/GLCameraGL.h"

bool GbPaintBusy = false;
MainGLCanvas_cls* GpCurrentCanvas = nullptr;

namespace {

const int kAttribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 24, WX_GL_STENCIL_SIZE, 8, 0};

}  // namespace

MainGLCanvas_cls::MainGLCanvas_cls(wxWindow* parent, wxWindow* frame, ViewServices_cls& services, int viewIndex,
                                   int choice, const wxString& name)
    : wxGLCanvas(parent, wxID_ANY, kAttribs, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name),
      settings(viewIndex, choice),
      cameras(settings),
      camera(cameras.drawn),
      projection(640, 480, 35, 0.03, 5000),
      m_frame(frame),
      m_services(services),
      m_view(viewIndex),
      // The first view of the services makes the context; every later one shares it, so
      // lists, textures and programs are built once. It is made current only in a paint,
      // once the view is shown.
      m_shared(services.AttachView(*this)) {
    cameras.scene = &services.scenePaths;
    ResetCamera();
    BuildContextMenu();
    // Painting happens only in paint events; the background is never erased by the
    // toolkit (that would flicker between the erase and the GL picture).
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MainGLCanvas_cls::OnPaint, this);
    Bind(wxEVT_SIZE, &MainGLCanvas_cls::OnSize, this);
    // Taking or giving up the keyboard shows: the view is drawn again with or without its
    // keyboard frame.
    auto redraw = [this](wxFocusEvent& event) {
        event.Skip();
        Refresh(false);
    };
    Bind(wxEVT_SET_FOCUS, redraw);
    Bind(wxEVT_KILL_FOCUS, redraw);
    BindMouse();
}

MainGLCanvas_cls::~MainGLCanvas_cls() {
    if (GpCurrentCanvas == this) GpCurrentCanvas = nullptr;
    for (MainGLCanvas_cls* v : m_shared.Views())
        v->siblings.erase(std::remove(v->siblings.begin(), v->siblings.end(), this), v->siblings.end());
    // The last view of the services takes the context with it, every name released first.
    m_services.DetachView(*this);
}

wxGLContext* MainGLCanvas_cls::SharedContext() const { return m_shared.Context(); }

void MainGLCanvas_cls::BeginPovAnimation() {
    m_povAnimation = true;
    // The picture on screen was drawn before the run: as stale, it holds playback back
    // until it has been drawn, and so exported, as the run's first step.
    ForgetDrawnFrame();
    Refresh(false);
}

MainGLCanvas_cls* MainGLCanvas_cls::FindView(int viewIndex) const { return m_shared.FindView(viewIndex); }

void MainGLCanvas_cls::ResetCamera() { cameras.Reset(); }

bool MainGLCanvas_cls::MakeCurrentView() {
    if (GpCurrentCanvas == this) return false;
    MainGLCanvas_cls* old = GpCurrentCanvas;
    GpCurrentCanvas = this;
    if (old) old->RequestPaint();
    return true;
}

void MainGLCanvas_cls::OnSize(wxSizeEvent& event) {
    // A new size needs a new picture: the view counts as stale.
    ForgetDrawnFrame();
    Refresh(false);
    event.Skip();
}

void MainGLCanvas_cls::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);  // a paint handler must always validate its region
    if (GbPaintBusy) {
        // Another view is drawing: a refresh of the status line inside its paint paints the
        // frame's other windows at once. This view draws once that paint is over, and the
        // guard stays with the paint that set it.
        CallAfter([this]() { Refresh(false); });
        return;
    }
    const int drawn = m_drawCount;
    Render();
    // Only a paint that drew exports: one skipped while busy has not drawn its step.
    if (m_povAnimation && m_services.povAnimation && m_drawCount != drawn) m_services.povAnimation(*this);
    GbPaintBusy = false;
}

void MainGLCanvas_cls::Render() {
    if (!IsShownOnScreen() || GbPaintBusy || m_services.Busy()) return;
    const wxSize size = GetClientSize();
    // A view squeezed to nothing by the layout has nothing to show; binding a context to a
    // zero-sized drawable is an error under GLX.
    if (size.x <= 0 || size.y <= 0) return;
    GbPaintBusy = true;
    m_paintStartUs = PaintClockUs();
    message.clear();  // the warnings of this paint only
    m_clientW = size.x;
    m_clientH = size.y;
    if (DrawScene()) {
        ++m_drawCount;
        // The notice stands alone: no overlay, icons or info line over it.
        const bool swap = m_showingNotice || FinishPaint();
        if (m_services.paintProbe) m_services.paintProbe(*this);
        if (swap) {
            DrawKeyboardMark();
            platform::SwapBuffersChecked(*this);
        }
        if (m_view == 0) RefreshCopyBehind();
    }
    if (GpCurrentCanvas == this && m_frame) {
        // The camera-path, light and stereogram dialogs follow the current view; a dialog
        // that is not built yet ignores its refresh.
        WidgetCommon_cls::PostMenuCommand(m_frame, ID_CAMERA_DIALOG_REFRESH);
        WidgetCommon_cls::PostMenuCommand(m_frame, ID_LIGHT_DIALOG_REFRESH);
        WidgetCommon_cls::PostMenuCommand(m_frame, ID_STEREO_DIALOG_REFRESH);
    }
    const TimeCtrl_cls* time = TimeModel();
    if (m_redrawOthers && !(time && time->IsPlaying())) {
        // A new selection or a moved object shows in every view once; a slow paint skips
        // that extra round, which would take as long again in each view.
        m_redrawOthers = false;
        if (PaintClockUs() - m_paintStartUs < 1000000LL && m_frame)
            WidgetCommon_cls::PostMenuCommand(m_frame, ID_REDRAW_VIEWS);
    }
}

bool MainGLCanvas_cls::DrawScene() {
    message.clear();
    m_showingNotice = false;
    if (m_services.frameRequest) m_services.frameRequest();
    int frame = 0, sub = 0;
    double t = 0;
    m_services.SourceFrame(frame, sub, t);
    const double blur = SourceBlurOffset();
    if (m_view == 0 && m_services.Exporting()) {
        // An export paint has written the shown frame: it draws and shows nothing.
        m_drawnFrame = frame;
        m_drawnSub = sub;
        m_drawnBlur = blur;
        return false;
    }
    // A view that cannot be bound yet (a window not yet realised with the context's
    // visual) draws nothing: it stays stale, and the idle driver's next round paints it.
    if (!m_shared.MakeCurrent(*this)) return false;
    if (InitGL()) {
        // The paint on which a view sets its GL state up draws nothing; the idle driver's
        // staleness check (or this queued repaint when there is no idle driver) draws it.
        CallAfter([this] { Refresh(false); });
        return false;
    }
    if (!GbFBOSupported && m_services.UseFBO()) {
        // FBO mode cannot work with this driver: the view shows why on grey instead of a
        // picture that would be wrong (the reason went to standard error once at set-up).
        glViewport(0, 0, m_clientW, m_clientH);
        glClearColor(212 / 255.0f, 212 / 255.0f, 212 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawNoFBONotice();
        m_showingNotice = true;
        return true;
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    projection.SetViewportSize(m_clientW, m_clientH);
    projection.SetFitSize(m_clientW, m_clientH);
    UpdateCamera(frame, sub, blur);
    m_drawnFrame = frame;
    m_drawnSub = sub;
    m_drawnBlur = blur;
    const bool useFBO = GbFBOSupported && m_services.UseFBO();
    DrawEyes(t, useFBO);
    AfterSceneDrawn(useFBO, t);
    return true;
}

void MainGLCanvas_cls::CallDrawer(int subView, int w, int h, bool offScreen, double t) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // The drawer places its objects with the model-view matrix (translations, scene
    // object transforms): it starts in that mode, as every draw expects.
    glMatrixMode(GL_MODELVIEW);
    const SceneDrawer& drawer = m_services.Drawer();
    if (drawer) {
        SceneDrawArgs a;
        a.view = m_view;
        a.subView = subView;
        a.width = w;
        a.height = h;
        a.offScreen = offScreen;
        a.time = t;
        a.camera = &camera;
        a.projection = &projection;
        drawer(*this, a);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void MainGLCanvas_cls::DirectPass(double t) {
    const GLCamera_cls sceneCamera = cameras.SceneCamera();
    ApplyProjectionViewport(projection);
    ApplyProjection(projection, sceneCamera, 0);
    LoadCameraModelview(sceneCamera, GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (GeometryMode() != 0) message += "Direct Display Mode does not support fisheye or panorama.\n";
    CallDrawer(0, m_clientW, m_clientH, false, t);
}

void MainGLCanvas_cls::RenderToFBO(double t, int pass) {
    FBOPool_cls* pool = m_shared.Pool();
    if (!pool) return;
    pool->UseWide(GeometryMode() != 0);
    const int s = DrawBufferSize(0, pool->BufferSize());
    pool->Resize(projection.fitWidth, projection.fitHeight, s);
    if (GeometryMode() == 0 && !(m_captureOn && m_sequenceCapture)) {
        m_shownBufferSide = s;
        m_shownPictureSide = std::max(m_clientW, m_clientH);
    }
    const int n = GeometryMode() == 0 ? 1 : 4;
    // The square buffer is shown over the view's wider side: an orthographic box must
    // cover that side too, or the view would show less than a direct draw.
    const GLCamera_cls sceneCamera = cameras.SceneCamera();
    const GLCamera_cls bufferCamera =
        (GeometryMode() == 0 && !projection.perspective)
            ? ViewCameras_cls::OrthoBufferCamera(sceneCamera, projection.fitWidth, projection.fitHeight)
            : sceneCamera;
    for (int j = 0; j < n; ++j) {
        pool->BeginSubView(j, bufferCamera, projection, GeometryMode());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CallDrawer(j, s, s, true, t);
        // A fisheye or panorama picture is composed from the sub-views: the gizmo is drawn
        // into each of them, so it shows where the composition puts its object.
        if (n > 1) DrawSubViewGizmo(t);
        pool->EndSubView(j);
    }
    CopyToEye(pass);
}

bool MainGLCanvas_cls::InitGL() {
    if (m_glReady) return false;
    InitGlutOnce();
    SetDefaultGLState();
    m_shared.QueryInfoOnce();
    FetchFBOEntryPoints();
    if (GbFBOSupported) {
        m_small = std::make_unique<FBO_cls>(128, 128);
        m_small->Allocate(false);
    }
    m_shared.InitOnce(this);
    glDepthFunc(GL_LEQUAL);
    m_glReady = true;
    if (m_services.glInit) m_services.glInit(*this);
    return true;
}

wxString MainGLCanvas_cls::NoFBONoticeText() const {
    return "Your OpenGL version is " + m_shared.Info().GLVersionText() +
           "\nFBO is NOT supported. Plase upgrade your OpenGL environment."
           "\nYou can not use most advanced openGL functions on remote desktop.";
}

void MainGLCanvas_cls::DrawNoFBONotice() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(0, 0, 0);
    ScreenSize_cls screen;
    screen.Set(m_clientW, m_clientH);
    DrawCentredBitmapText(screen, BitmapFontForIndex(1), NoFBONoticeText().ToStdString());
    glPopAttrib();
}

int MainGLCanvas_cls::BufferSize(int flag) const {
    if (flag && GeometryMode() != 0) return WideBufferSide();
    return RenderBufferSize();
}

int MainGLCanvas_cls::DrawBufferSize(int flag, int current) const {
    const int limit = BufferSize(flag);
    // A fisheye or panorama picture is composed from four 90-degree sub-views: a sub-view
    // of the view's size holds fewer pixels per degree than the composition shows, so
    // points and lines would come out as magnified blocks. Those keep the full sizes.
    if (GeometryMode() != 0) return limit;
    if (m_captureOn && m_sequenceCapture) {
        // The frame is drawn at the scale the view draws its own picture at: a 2048 buffer
        // shrunk onto a 640-pixel frame would spread each point the view shows in three
        // whole pixels over four or five dimmer ones.
        const CaptureSequence_cls* seq = GpCaptureSequence;
        const int out = seq ? std::max(seq->outputWidth.value, seq->outputHeight.value) : 0;
        return CaptureBufferSide(out, m_shownPictureSide, m_shownBufferSide, limit);
    }
    // On screen the square buffer is shown over the view's wider side: more pixels than
    // that would only be filtered away (a 2048 x 2048 half-float buffer with its depth is
    // about 50 MB under a software driver).
    return BufferSideForView(std::max(m_clientW, m_clientH), current, limit);
}

bool MainGLCanvas_cls::RefreshIfStale(int frame, int sub) {
    if (!IsShownOnScreen()) return true;
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return true;  // nothing to show: always current
    if (m_drawnFrame == frame && m_drawnSub == sub) return true;
    Refresh(false);
    return false;
}

void MainGLCanvas_cls::RefreshCopyBehind() {
    // "Redraw all views" refreshes every view at once, and the extra view may paint before
    // view 0 does: it then copied the camera of view 0's previous picture and draws again.
    MainGLCanvas_cls* extra = FindView(4);
    if (!extra || extra == this || !extra->IsShownOnScreen() || extra->CameraChoice() != CAMERA_COPY_VIEW0) return;
    if (!GLCamera_cls::Equals(extra->cameras.drawn, cameras.drawn)) extra->Refresh(false);
}

void MainGLCanvas_cls::RequestPaint() {
    // Queued: the paint runs from the event loop, never inside another paint.
    Refresh(false);
    // The extra view copying view 0's camera follows every picture view 0 draws: a mouse
    // gesture in view 0 repaints only view 0.
    if (m_view == 0) {
        MainGLCanvas_cls* extra = FindView(4);
        if (extra && extra != this && extra->IsShownOnScreen() && extra->CameraChoice() == CAMERA_COPY_VIEW0) extra->Refresh(false);
    }
}
