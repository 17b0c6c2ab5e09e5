// The views' shared GL context and the objects made for it.
#include "view/gui/GLShared.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/dc.h>
#include <wx/glcanvas.h>
#include <wx/pen.h>

#include "platform/ProgramPaths.h"
#include "platform/Trace.h"
#include "platform/gui/GLDrawable.h"
#include "platform/gui/GLEntryPoints.h"
#include "view/gui/MainGLCanvas.h"

namespace {

void DrawFisheyeGrid(GLTexture_cls& texture) {
    wxDC* dc = texture.CreateCanvas(1024, 1024);
    if (!dc) return;
    dc->SetBackground(*wxBLACK_BRUSH);
    dc->Clear();
    dc->SetPen(wxPen(*wxWHITE, 2));
    const double k = 3.14159 / 180.0;
    for (int n = 9; n >= 1; --n) {
        const double r = (n == 9 ? 0.997 : n / 9.0) * 512;
        wxPoint prev(512 + int(r), 512);
        for (int a = 5; a <= 360; a += 5) {
            const wxPoint p(512 + int(std::lround(r * std::cos(a * k))), 512 + int(std::lround(r * std::sin(a * k))));
            dc->DrawLine(prev, p);
            prev = p;
        }
    }
    for (int a = 0; a <= 360; a += 15)
        dc->DrawLine(512, 512, 512 + int(std::lround(0.997 * 512 * std::cos(a * k))),
                     512 + int(std::lround(0.997 * 512 * std::sin(a * k))));
    texture.UploadCanvas();
}

}  // namespace

GLShared_cls::GLShared_cls() = default;

GLShared_cls::~GLShared_cls() {
    Unpublish();
    // Views that outlived their services: their names are only forgotten, as a context
    // that is not current cannot delete them.
    m_names.ReleaseAll(false);
}

void GLShared_cls::AddView(MainGLCanvas_cls& view) {
    if (m_views.empty() && !m_context) Open(view);
    m_views.push_back(&view);
}

void GLShared_cls::RemoveView(MainGLCanvas_cls& view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), &view), m_views.end());
    if (m_views.empty() && m_context) Close();
}

MainGLCanvas_cls* GLShared_cls::FindView(int viewIndex) const {
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
        if ((*it)->ViewIndex() == viewIndex) return *it;
    return nullptr;
}

void GLShared_cls::Open(MainGLCanvas_cls& first) {
    // The context is made on the first view's window and bound only in a paint, once a
    // view is shown.
    m_context = std::make_unique<wxGLContext>(&first);
    m_visual = platform::CanvasVisualId(first);
    m_infoRead = m_initDone = m_gl2 = false;
    m_info = GLInfo_cls();
    m_pool = std::make_unique<FBOPool_cls>();
    m_driverFrames = DriverFrames_cls();
    m_sphere = std::make_unique<IcoSphere_cls>();
    // Kept at the index the views find them by (GpTransformGizmos).
    m_gizmos[0] = std::make_unique<TransformGizmo_cls>(TransformGizmo_cls::Translation, 4);
    m_gizmos[1] = std::make_unique<TransformGizmo_cls>(TransformGizmo_cls::Rotation, 3);
    m_gizmos[2] = std::make_unique<TransformGizmo_cls>(TransformGizmo_cls::Scale, 3);
    m_lens = std::make_unique<DistortionMesh_cls>();
    const std::string path = platform::FindProgramData("Resource/distortion.obj");
    std::string error;
    if (!m_lens->Load(path, &error)) platform::ReportError(error);
}

void GLShared_cls::Close() {
    // Every name of the context goes while it is current; objects that outlive it (a
    // filter's lists, a record's texture) then hold no name and make new ones in the next.
    // The last view cannot always take the context for that: it may never have been shown
    // (no window), or be going with its frame. An unmapped window of the context's visual,
    // made for the purpose, always can, whatever became of the views. A context that was
    // never current has made no name.
    bool current = false;
    std::unique_ptr<platform::ScratchGLBinding> scratch;
    if (m_contextId) {
        scratch = std::make_unique<platform::ScratchGLBinding>(m_contextId, m_visual);
        current = scratch->Bound();
    }
    m_names.ReleaseAll(current);
    scratch.reset();
    Unpublish();
    m_shaders.reset();
    m_mask.reset();
    m_grid.reset();
    m_pool.reset();
    m_sphere.reset();
    m_lens.reset();
    for (auto& g : m_gizmos) g.reset();
    m_context.reset();
    m_contextId = nullptr;
    m_infoRead = m_initDone = m_gl2 = false;
}

bool GLShared_cls::MakeCurrent(MainGLCanvas_cls& view) {
    if (!m_context) return false;
    // A window the layout has just shown may not yet be realised with the context's visual;
    // binding it then is an X error that would end the program.
    if (!platform::WindowReadyForContext(view, m_visual)) return false;
    if (!platform::MakeCurrentChecked(*m_context, view)) return false;
    m_contextId = platform::CurrentGLContextId();
    Publish();
    // Names released since the last paint (by destructors, which never call GL) go now.
    m_names.ReleasePending();
    return true;
}

void GLShared_cls::Publish() {
    GpShaderProgram = m_shaders.get();
    GpIcoSphere = m_sphere.get();
    for (std::size_t i = 0; i < 3; ++i) GpTransformGizmos[i] = m_gizmos[i].get();
}

void GLShared_cls::Unpublish() {
    if (GpShaderProgram && GpShaderProgram == m_shaders.get()) GpShaderProgram = nullptr;
    if (GpIcoSphere && GpIcoSphere == m_sphere.get()) GpIcoSphere = nullptr;
    for (TransformGizmo_cls*& g : GpTransformGizmos)
        for (const auto& own : m_gizmos)
            if (g && g == own.get()) g = nullptr;
}

void GLShared_cls::QueryInfoOnce() {
    if (m_infoRead) return;
    m_infoRead = true;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    m_info.Query();
    glPopAttrib();
    m_driverFrames.holdsFrames = DriverKeepsFrames(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void GLShared_cls::InitOnce(wxWindow* view) {
    if (m_initDone) return;
    m_initDone = true;
    // The particle and object shaders are built from the OpenGL 2 functions; a driver
    // without them leaves every draw to the fixed pipeline.
    m_gl2 = GLVersionAtLeast(2, 0) && LoadGL2EntryPoints() == 0;
    m_shaders = std::make_unique<ShaderProgram_cls>();
    m_shaders->Init(view, m_gl2);
    GpShaderProgram = m_shaders.get();
    // The fisheye textures are made at their first use: most sessions never show a fisheye.
    m_mask = std::make_unique<GLTexture_cls>();
    m_grid = std::make_unique<GLTexture_cls>();
    m_maskMade = m_gridMade = false;
}

GLTexture_cls* GLShared_cls::MaskTexture() {
    if (m_mask && !m_maskMade) {
        m_maskMade = true;
        const std::string mask = platform::FindProgramData("Resource/DefaultMask.png");
        if (!m_mask->LoadFile(mask, true)) platform::ReportError(mask + ": cannot read the fisheye mask");
    }
    return m_mask.get();
}

GLTexture_cls* GLShared_cls::FisheyeGridTexture() {
    if (m_grid && !m_gridMade) {
        m_gridMade = true;
        DrawFisheyeGrid(*m_grid);
    }
    return m_grid.get();
}
