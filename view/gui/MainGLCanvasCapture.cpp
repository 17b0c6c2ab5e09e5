// What a view does around and after its scene passes: one pass per eye, each copied into
// its eye buffer (through the exposure and, for fisheye, the lens composition), the eyes
// composed into the window, then the 2-D overlays, the capture of the picture to an image
// file, the screen items and the info line.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/translation.h>
#include <wx/weakref.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/WidgetCommon.h"
#include "platform/MemoryRelease.h"
#include "platform/Trace.h"
#include "platform/gui/GLEntryPoints.h"
#include "scene/SceneObj.h"
#include "timeline/TimeCtrl.h"
#include "view/BufferSide.h"
#include "view/CaptureSequence.h"
#include "view/DistortionMesh.h"
#include "view/ExposureSettings.h"
#include "view/StereoGram.h"
#include "view/ViewInfoLine.h"
#include "view/ModeIcon.h"
#include "view/gui/ModeIconGL.h"
#include "view/gui/AxisIndicator.h"
#include "view/gui/BitmapText.h"
#include "view/gui/DistortionMeshGL.h"
#include "view/gui/FBO.h"
#include "view/gui/GLPicker.h"
#include "view/gui/ExposureSettingsGL.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLShared.h"
#include "view/gui/GLTexture.h"
#include "view/gui/ImageSaverGL.h"
#include "view/gui/ImgSequence.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/ScreenQuad.h"
#include "view/gui/StereoGramGL.h"
#include "view/gui/GLCameraGL.h"
#include "view/gui/GLNameRegistry.h"

namespace {

long long NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Total and available video memory of the NVX memory-info extension, in its units; 10
/// each where the extension is missing (asking for the values then would be a GL error).
void VideoMemory(int& total, int& available) {
    total = available = 10;
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ext || !std::strstr(ext, "GL_NVX_gpu_memory_info")) return;
    GLint v = 10;
    glGetIntegerv(0x9048, &v);
    total = v;
    v = 10;
    glGetIntegerv(0x9049, &v);
    available = v;
}
const MotionBlur_cls* Blur(const ViewServices_cls& services) {
    return services.time ? &services.time->motionBlur : nullptr;
}
bool Sampling(const ViewServices_cls& services) { return Blur(services) && Blur(services)->sampling; }

/// The side `f` is made at; 0 when it is not made.
int BufferSideMade(const FBO_cls* f) { return f && f->Created() ? f->allocWidth : 0; }

/// Calls the overlay drawer for a w x h target with a pixel projection, restoring the GL
/// state it may change.
void DrawOverlayInto(MainGLCanvas_cls& view, int w, int h) {
    const OverlayDrawer& drawer = view.Services().overlayDrawer;
    if (!drawer || w <= 0 || h <= 0) return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    PushOrtho2D(w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    drawer(view, w, h);
    PopOrtho2D();
    glPopAttrib();
}

/// The views' camera swapped for an eye's copy while that eye draws, and put back after:
/// every pass draws with the view's camera, so each eye stands in its place.
class EyeCamera {
public:
    EyeCamera(GLCamera_cls& camera, const StereoGram_cls& stereo, int eye, double t)
        : camera_(camera), saved_(camera) {
        stereo.ApplyEyeToCamera(camera_, eye, t);
    }
    ~EyeCamera() { camera_ = saved_; }
    EyeCamera(const EyeCamera&) = delete;
    EyeCamera& operator=(const EyeCamera&) = delete;

private:
    GLCamera_cls& camera_;
    GLCamera_cls saved_;
};

}  // namespace

bool MainGLCanvas_cls::Accumulating() const { return Sampling(m_services) && m_captureOn && m_sequenceCapture; }

StereoGram_cls& MainGLCanvas_cls::Stereo() {
    static StereoGram_cls mono;
    return GpStereoGram ? *GpStereoGram : mono;
}

// ------------------------------------------------------------------------- eyes

int MainGLCanvas_cls::SharedPlanarSide() const {
    int side = 0;
    for (const MainGLCanvas_cls* v : m_shared.Views()) {
        if (v->GeometryMode() != 0 || (v != this && !v->IsShownOnScreen())) continue;
        const wxSize size = v->GetClientSize();
        side = std::max(side, BufferSideForView(std::max(size.x, size.y), 0, v->BufferSize(0)));
    }
    return side;
}

BufferUse_cls MainGLCanvas_cls::BufferUse(bool wide) const {
    BufferUse_cls use;
    use.drawsWide = wide;
    use.viewCaptures = m_sequenceCapture;
    use.planarCaptured = m_planarCaptured;
    use.planarNeed = SharedPlanarSide();
    for (const MainGLCanvas_cls* v : m_shared.Views()) {
        use.wideShown = use.wideShown || (v->IsShownOnScreen() && v->GeometryMode() != 0);
        use.anyCaptures = use.anyCaptures || v->m_sequenceCapture;
    }
    return use;
}

void MainGLCanvas_cls::ReleaseBuffersUnused(bool wide) {
    StereoGram_cls& stereo = Stereo();
    FBOPool_cls* pool = m_shared.Pool();
    const auto pair = [&stereo](int set) {
        return std::max(BufferSideMade(stereo.EyeBufferOfSet(set, 0)), BufferSideMade(stereo.EyeBufferOfSet(set, 1)));
    };
    BufferSides_cls made;
    made.distortion = BufferSideMade(m_distortionBuffer.get());
    made.wide = std::max(pool ? BufferSideMade(pool->SlotOfSet(true, 0)) : 0, pair(StereoGram_cls::EYE_SET_WIDE));
    made.overlay = BufferSideMade(m_overlayCapture.get());
    made.captureEyes = pair(StereoGram_cls::EYE_SET_CAPTURE);
    made.planar = pool ? BufferSideMade(pool->SlotOfSet(false, 0)) : 0;
    made.viewEyes = pair(StereoGram_cls::EYE_SET_VIEWS);
    const BufferUse_cls use = BufferUse(wide);
    const unsigned release = BufferSetsToRelease(use, made);
    if (!use.anyCaptures) m_planarCaptured = false;
    if (!release) return;
    if (release & BUFFER_SET_DISTORTION) m_distortionBuffer.reset();
    if (release & BUFFER_SET_WIDE) {
        pool->ReleaseWide();
        ReleaseEyeBufferSet(stereo, StereoGram_cls::EYE_SET_WIDE);
    }
    if (release & BUFFER_SET_OVERLAY) m_overlayCapture.reset();
    if (release & BUFFER_SET_CAPTURE_EYES) ReleaseEyeBufferSet(stereo, StereoGram_cls::EYE_SET_CAPTURE);
    if (release & BUFFER_SET_PLANAR) pool->ReleaseSet(false);
    if (release & BUFFER_SET_VIEW_EYES) ReleaseEyeBufferSet(stereo, StereoGram_cls::EYE_SET_VIEWS);
    // Now rather than at the next paint, and out of the process rather than kept in the
    // allocator's heaps.
    const long long start = NowUs();
    m_shared.Names().ReleasePending();
    platform::ReturnFreedMemory();
    if (platform::TraceEnabled())
        platform::Trace("Buffers given back in " + std::to_string((NowUs() - start) / 1000) + " ms");
}

GLCamera_cls MainGLCanvas_cls::EyeSceneCamera(int eye, double t) {
    EyeCamera swap(camera, Stereo(), eye, t);
    return cameras.SceneCamera();
}

long long MainGLCanvas_cls::PaintClockUs() const { return m_paintClock ? m_paintClock() : NowUs(); }

void MainGLCanvas_cls::DrawEyes(double t, bool useFBO) {
    StereoGram_cls& stereo = Stereo();
    stereo.SetViewSize(m_clientW, m_clientH);
    if (CaptureSequence_cls* seq = GpCaptureSequence) {
        const bool capturing = m_captureOn && m_sequenceCapture;
        // The sequence shows the size and angle of the view its frames are written from:
        // the capturing view during a run, otherwise the main view, so that the dialog's
        // preview follows a resized window while it is open.
        if (capturing || (!seq->running && IsMainView()))
            seq->SetViewSize(m_clientW, m_clientH, float(projection.angle), false);
        // A sequence is framed for its output size, whatever the window's shape.
        if (capturing && seq->outputWidth.value > 0 && seq->outputHeight.value > 0)
            projection.SetFitSize(seq->outputWidth.value, seq->outputHeight.value);
    }
    m_useFBO = useFBO && m_shared.Pool();
    // Before the first particles or large buffer are drawn, so that the driver's frame
    // records never keep them once they are given back (Close Particle Data, a planar view
    // again).
    DriverFrames_cls& frames = m_shared.DriverFrames();
    const int side = m_useFBO ? std::max(DrawBufferSize(0, 0), DrawBufferSize(1, 0)) : 0;
    if (frames.CountDue(side, m_services.ParticlesToDraw())) RecycleDriverFrames(frames);
    if (!m_useFBO) {
        EyeCamera eye(camera, stereo, stereo.EyeOfPass(0), t);
        DirectPass(t);
        if (stereo.PassCount() > 1) message += "Direct Display Mode does not support stereogram.\n";
        return;
    }
    const bool wide = GeometryMode() != 0;
    ReleaseBuffersUnused(wide);
    stereo.UseEyeBufferSet(m_sequenceCapture ? StereoGram_cls::EYE_SET_CAPTURE
                           : wide            ? StereoGram_cls::EYE_SET_WIDE
                                             : StereoGram_cls::EYE_SET_VIEWS);
    // Only the capturing view adds motion-blur samples up; any other view shows each
    // sample as it comes.
    const MotionBlur_cls* blur = Blur(m_services);
    if (!Accumulating() || blur->IsFirstSample()) ClearEyeBuffers(stereo);
    int eyeSide = 0;  // the planar views' eye pair is shared by them: it only grows
    for (int i = 0; i < 2; ++i)
        if (const FBO_cls* f = stereo.EyeBuffer(i)) eyeSide = std::max(eyeSide, f->Created() ? f->width : 0);
    stereo.eyeBufferSize = DrawBufferSize(1, eyeSide);
    for (int pass = 0; pass < stereo.PassCount(); ++pass) {
        PrepareEyeBuffer(stereo, pass);
        EyeCamera eye(camera, stereo, stereo.EyeOfPass(pass), t);
        RenderToFBO(t, pass);
    }
    glViewport(0, 0, m_clientW, m_clientH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Fisheye and panorama images are square compositions of the four sub-views that
    // span the window's height (the panorama band: 360 degrees over one view height).
    stereo.fisheye = GeometryMode() != 0;
    ComposeEyes(stereo, settings.distortion.value && cameras.IsFisheye());
}

void MainGLCanvas_cls::CopyToEye(int pass) {
    StereoGram_cls& stereo = Stereo();
    // Motion-blur samples add up in the eye buffer: each is copied with alpha w and its
    // colour premultiplied by w, so it adds w x w = 1 / count of the picture.
    const float w = Accumulating() ? std::sqrt(Blur(m_services)->GetSampleWeight()) : 1.0f;
    if (m_services.exposure) {
        m_services.exposure->alpha = w;
        m_services.exposure->blendMode = 1;
    }
    BeginEyePass(stereo, pass);
    glColor4f(w, w, w, w);
    const int e = stereo.eyeBufferSize;
    ComposeEye(e, e, pass);
    EndEyePass(stereo, pass);
    if (m_services.exposure) {
        m_services.exposure->alpha = 1.0f;
        m_services.exposure->blendMode = 0;
    }
}

void MainGLCanvas_cls::ComposeEye(int a, int b, int pass) {
    StereoGram_cls& stereo = Stereo();
    if (GeometryMode() != 0) {
        ComposeDistorted(a, b, pass);
        return;
    }
    FBO_cls* slot = m_shared.Pool() ? m_shared.Pool()->Slot(0) : nullptr;
    if (!slot || !slot->Created()) return;
    // The colour set by CopyToEye carries the sample weight where no exposure program runs.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    if (m_services.exposure) BeginExposure(*m_services.exposure);
    ApplyEyeColorMask(stereo, pass);
    glColor4fv(colour);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: motion-blur samples add up
    DrawTextureIdQuad(slot->texture.Name(), a, b, StereoGram_cls::FittedQuad(1, a, b));
    ResetColorMask();
    if (m_services.exposure) EndExposure(*m_services.exposure);
}

void MainGLCanvas_cls::ComposeDistorted(int a, int b, int pass) {
    StereoGram_cls& stereo = Stereo();
    FBOPool_cls* pool = m_shared.Pool();
    if (!pool) return;
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (GeometryMode() == 2) {
        // The panorama band is composed straight into the eye buffer.
        if (m_services.exposure) BeginExposure(*m_services.exposure);
        bool mask[4];
        stereo.EyeColorMask(pass, mask);
        ApplyEyeColorMask(stereo, pass);
        pool->ComposePanorama(projection.angle, 0, a, b, mask);
        ResetColorMask();
        if (m_services.exposure) EndExposure(*m_services.exposure);
        return;
    }
    // As large as the eye buffer it is drawn into (4096 for a capture).
    const int e = std::max(a, b);
    if (!m_distortionBuffer)
        m_distortionBuffer = std::make_unique<FBO_cls>(e, e);
    else
        m_distortionBuffer->SetSize(e, e);
    m_distortionBuffer->Allocate(false);
    m_distortionBuffer->Bind(true);
    // The eye's colours are chosen here: the lens mesh below copies the buffer unmasked.
    bool mask[4];
    stereo.EyeColorMask(pass, mask);
    pool->ComposeFisheye(projection.angle, 0, e, e, mask);
    // The grid and the mask are plain images: lit, they would take the material's colour.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    if (settings.fisheyeGrid.value && m_shared.FisheyeGridTexture()) {
        glEnable(GL_BLEND);
        glBlendColor(0.5f, 0.25f, 0.25f, 1.0f);
        glBlendFunc(GL_CONSTANT_COLOR, GL_ONE_MINUS_SRC_COLOR);
        DrawTextureFitted(*m_shared.FisheyeGridTexture(), e, e, 2, true);
        glBlendColor(1, 1, 1, 1);
    }
    if (settings.distortion.value && m_shared.MaskTexture()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // multiply by the mask
        glColor4f(1, 1, 1, 1);
        DrawTextureFitted(*m_shared.MaskTexture(), e, e, 1, true);
    }
    m_distortionBuffer->Unbind();

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);  // the lens mesh's faces are wound either way
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (m_services.exposure) BeginExposure(*m_services.exposure);
    glColor4fv(colour);
    if (settings.distortion.value && m_shared.Lens() && m_shared.Lens()->loaded) {
        // Through the lens mesh, without the eye colour mask.
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        m_distortionBuffer->BindTexture();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        SetupDistortionView(a, b);
        DrawDistortionMesh(*m_shared.Lens(), float(a) / float(b), 1.0f, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        ApplyEyeColorMask(stereo, pass);
        glColor4fv(colour);
        DrawTextureIdQuad(m_distortionBuffer->texture.Name(), a, b, StereoGram_cls::FittedQuad(1, a, b));
        ResetColorMask();
    }
    if (m_services.exposure) EndExposure(*m_services.exposure);
    glPopAttrib();
}

// ------------------------------------------------------------------------- after the scene

bool MainGLCanvas_cls::FinishPaint() {
    OverlayPass();
    CaptureImage();
    ScreenPass();
    DrawInfoText();
    // Earlier motion-blur samples of a frame stay in the eye buffers and are not shown.
    return !Accumulating() || Blur(m_services)->IsLastSample();
}

void MainGLCanvas_cls::OverlayPass() {
    m_overlayCaptured = false;
    if (m_captureOn && m_sequenceCapture && GpCaptureSequence && m_useFBO && m_services.overlayDrawer) {
        const int w = GpCaptureSequence->outputWidth.value, h = GpCaptureSequence->outputHeight.value;
        if (w > 0 && h > 0) {
            if (!m_overlayCapture)
                m_overlayCapture = std::make_unique<FBO_cls>(w, h);
            else
                m_overlayCapture->SetSize(w, h);
            m_overlayCapture->bits = 8;
            m_overlayCapture->Allocate(true);
            m_overlayCapture->Bind(true);
            DrawOverlayInto(*this, w, h);
            m_overlayCapture->Unbind();
            m_overlayCaptured = m_overlayCapture->Created();
        }
    }
    DrawOverlayInto(*this, m_clientW, m_clientH);
}

void MainGLCanvas_cls::ScreenPass() {
    if (!m_services.screenItems) return;
    projection.SetViewportSize(m_clientW, m_clientH);
    ApplyProjectionViewport(projection);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    if (!m_axis) m_axis = std::make_unique<AxisIndicator_cls>(this, m_shared.Lists());
    m_axis->Render(camera);
    m_axis->Draw(m_clientW, m_clientH);
    if (GpCurrentCanvas == this) {
        LoadModeIcons();
        DrawModeIcons(m_clientW, m_clientH);
    }
    glPopAttrib();
}

void MainGLCanvas_cls::DrawKeyboardMark() {
    if (!HasFocus()) return;
    const int kWidth = 2, kDash = 4;  // pixels
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    PushOrtho2D(m_clientW, m_clientH);
    // Dashes of black and white along each edge: the frame shows on any picture.
    for (int pass = 0; pass < 2; ++pass) {
        glColor3f(float(pass), float(pass), float(pass));
        for (int x = pass * kDash; x < m_clientW; x += 2 * kDash) {
            glRecti(x, 0, std::min(x + kDash, m_clientW), kWidth);
            glRecti(x, m_clientH - kWidth, std::min(x + kDash, m_clientW), m_clientH);
        }
        for (int y = pass * kDash; y < m_clientH; y += 2 * kDash) {
            glRecti(0, y, kWidth, std::min(y + kDash, m_clientH));
            glRecti(m_clientW - kWidth, y, m_clientW, std::min(y + kDash, m_clientH));
        }
    }
    PopOrtho2D();
    glPopAttrib();
}

void MainGLCanvas_cls::DrawInfoText() {
    m_lastMessage = message;
    // Without the program's data source (window tests of bare pictures) no line is drawn.
    if (!settings.showMessage.value || !m_services.infoSource) {
        message.clear();
        return;
    }
    ViewInfoLine_cls info;
    if (m_services.infoSource) m_services.infoSource(*this, info);
    // What the last pick hit (names of its first record; a gizmo pick gives the axis as
    // the second), the selected scene object, and where the pointer stands in this view.
    info.hit0 = GoGLPicker.FirstName();
    info.hit1 = GoGLPicker.SecondName();
    info.selected = static_cast<long long>(reinterpret_cast<std::intptr_t>(GpSelectedSceneObj));
    info.pointX = m_tracker.x;
    info.pointY = m_tracker.y;
    info.paintMs = long((PaintClockUs() - m_paintStartUs) / 1000);
    VideoMemory(info.gmem0, info.gmem1);
    info.count = m_messageCount++;
    info.blockDepth = GoCommandHistory.BlockDepth();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, m_clientW, m_clientH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    ScreenSize_cls screen;
    screen.Set(m_clientW, m_clientH);
    void* font = BitmapFontForIndex(1);  // Helvetica 12
    glColor4f(1, 1, 1, 1);
    m_lastInfoLine = info.Line1();
    DrawBitmapText(screen, font, m_lastInfoLine, 5, 10, true);
    DrawBitmapText(screen, font, info.Line2(), 5, 28, true);
    if (!message.empty()) {
        // From 10 pixels above the bottom, each further line 24 pixels higher.
        glColor4f(1, 0.5f, 0.5f, 1);
        DrawBitmapText(screen, font, message, 100, 10, false);
    }
    message.clear();
    glPopAttrib();
}

// ------------------------------------------------------------------------- capture

void MainGLCanvas_cls::BeginSequenceCapture(CaptureSequence_cls* sequence) {
    GpCaptureSequence = sequence;
    if (sequence) sequence->BeginCapture();
    m_captureOn = m_sequenceCapture = sequence != nullptr;
    // The frame on screen was drawn before the run: it is drawn (and saved) again before
    // playback moves on.
    ForgetDrawnFrame();
    Refresh(false);
}

void MainGLCanvas_cls::EndSequenceCapture() {
    const bool wasCapturing = m_sequenceCapture;
    if (m_sequenceCapture) m_captureOn = false;
    m_sequenceCapture = false;
    if (wasCapturing && GeometryMode() == 0) m_planarCaptured = true;
    // The buffers the capture drew in go at the next paint (a GL context is current only in
    // a paint): now, not whenever the view happens to be drawn again.
    if (wasCapturing) Refresh(false);
}

void MainGLCanvas_cls::RequestSnapshot() {
    if (m_sequenceCapture) return;  // a running sequence has the capture
    m_captureOn = true;
    Refresh(false);
}

void MainGLCanvas_cls::CaptureImage() {
    if (!m_captureOn) return;
    if (Sampling(m_services) && !Blur(m_services)->IsCaptureSample()) return;
    if (!m_sequenceCapture || !GpCaptureSequence) {
        // A single snapshot: the picture is read now, inside the paint; the file question
        // and the write come after it, never inside a paint.
        m_captureOn = false;
        glReadBuffer(GL_BACK);
        CapturedPixels picture = ReadGLPixels(0, 0, ImageSaver_cls::SnapshotWidth(m_clientW), m_clientH, 3);
        if (!picture.Valid()) return;
        wxWindow* parent = m_frame ? m_frame : this;
        CallAfter([this, picture = std::move(picture), parent]() mutable {
            if (!SelectSnapshotFile(GoImageSaver, parent, GoImageSaver.snapshotPath.empty()
                                                                ? wxString("None")
                                                                : GoImageSaver.snapshotPath))
                return;
            // A name no image can be written under is refused at once; only a written
            // snapshot is remembered (the sequence dialog proposes its name).
            const wxString problem = ImageSaver_cls::TargetProblem(GoImageSaver.snapshotPath);
            if (!problem.empty()) {
                platform::ReportError(problem.utf8_string());
                ShowMessageBox(parent, problem, "Error!");
                return;
            }
            // The write is collected later, maybe after this view (and the frame that
            // remembers the path) has gone: the weak link tells.
            const wxString path = GoImageSaver.snapshotPath;
            wxWeakRef<MainGLCanvas_cls> view(this);
            GoImageSaver.SaveSnapshot(std::move(picture), [view, path]() {
                if (view && view->m_services.snapshotSaved) view->m_services.snapshotSaved(path);
            });
        });
        return;
    }
    if (!m_useFBO) {
        message += "Direct Display Mode does not support sequential image saving.\n";
        m_captureOn = m_sequenceCapture = false;
        if (auto* seq = dynamic_cast<ImgSequence_cls*>(GpCaptureSequence))
            seq->AbortCapture();
        else if (m_frame)
            WidgetCommon_cls::PostMenuCommand(m_frame, ID_END_CAPTURE);
        return;
    }
    StereoGram_cls& stereo = Stereo();
    if (stereo.CaptureCombines(CameraChoice())) CombineForCapture(stereo);
    for (const StereoCaptureSave& save : stereo.CapturePlan(CameraChoice())) SaveSequenceFrame(save.buffer, save.eye);
    if (GpCaptureSequence->snapOnly) {
        GpCaptureSequence->snapOnly = false;
        if (m_frame) WidgetCommon_cls::PostMenuCommand(m_frame, ID_END_CAPTURE);
    }
}

void MainGLCanvas_cls::SaveSequenceFrame(int buffer, int eye) {
    StereoGram_cls& stereo = Stereo();
    FBO_cls* f = stereo.EyeBuffer(buffer);
    if (!f || !f->Created() || !GpCaptureSequence) return;
    const int step = m_services.time ? m_services.time->GetStepIndex(-1, -1) : 0;
    SaveSequenceFrameFromGL(*GpCaptureSequence, GoImageSaver, f->texture.Name(), f->width, f->height,
                            m_overlayCaptured ? m_overlayCapture->texture.Name() : 0, step, eye,
                            stereo.IsCombinedSideBySide());
}
