// The GL context the views of one owner share and everything made for it: the context, the
// registry of its names, the views drawing in it, the GL information, the fisheye textures,
// the sub-view buffer pool, the lens mesh, the shader programs, the icosphere, the gizmos
// and the display lists the scene items share. Made with the first view, it releases every
// name while the context is current when the last view goes, so nothing of one set of views
// reaches the next.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "view/DistortionMesh.h"
#include "view/IcoSphere.h"
#include "view/gui/FBO.h"
#include "view/gui/GLInfo.h"
#include "view/gui/GLNameRegistry.h"
#include "view/gui/GLTexture.h"
#include "view/gui/SceneLists.h"
#include "view/gui/ShaderProgram.h"
#include "view/gui/TransformGizmo.h"

class MainGLCanvas_cls;
class wxGLContext;
class wxWindow;

/// Owned by the services the views are built with (ViewServices_cls), so by the central
/// object in the program and by each window test's own services; the views reach the
/// buffer pool and the lens mesh through it. The design's module pointers GpShaderProgram,
/// GpIcoSphere and GpTransformGizmos are views of the objects here: each MakeCurrent points
/// them at this owner's objects, and they are cleared when the last view goes. No member
/// makes a GL call outside a view's paint (or the last view's removal), and the destructor
/// none at all. GUI thread.
class GLShared_cls {
public:
    GLShared_cls();
    /// Clears the module pointers that still name its objects; no GL call (a context still
    /// open, which only happens when views outlive their services, is forgotten).
    ~GLShared_cls();
    GLShared_cls(const GLShared_cls&) = delete;
    GLShared_cls& operator=(const GLShared_cls&) = delete;

    /// Adds a view. The first one makes the context (on its window) and the GL-wide
    /// objects and reads "Resource/distortion.obj" (a missing or malformed file leaves the
    /// lens mesh unloaded, reported once).
    void AddView(MainGLCanvas_cls& view);
    /// Removes a view. With the last one every name made in the context goes while it is
    /// current: the context is bound to a hidden window made for the purpose, whether the
    /// last view is shown, hidden or never had a window (the names are only forgotten, and
    /// go with the context, when it cannot be bound). Then the context and the GL-wide
    /// objects are deleted and the module pointers cleared. The owner is then empty; a later
    /// first view opens it again with a new context.
    void RemoveView(MainGLCanvas_cls& view);
    /// The views, in the order they were made.
    const std::vector<MainGLCanvas_cls*>& Views() const { return m_views; }
    /// The view with that index made last (null when none).
    MainGLCanvas_cls* FindView(int viewIndex) const;

    /// Binds the context to `view` when its window is realised with the context's visual,
    /// points the module pointers at this owner's objects and deletes the names released
    /// since the last call. False (nothing bound) when the view cannot be bound yet.
    bool MakeCurrent(MainGLCanvas_cls& view);
    /// The context (null while no view exists).
    wxGLContext* Context() const { return m_context.get(); }
    /// The names made in the context.
    GLNameRegistry_cls& Names() { return m_names; }
    const GLNameRegistry_cls& Names() const { return m_names; }

    // What the first paint of a view sets up (context current) ---------------------------
    /// Reads the GL information once per context.
    void QueryInfoOnce();
    /// Once per context: the OpenGL 2 entry points and the shader programs (their message
    /// boxes parented to `view`); the fisheye textures are filled at their first use.
    void InitOnce(wxWindow* view);
    /// Whether the context's set-up found every OpenGL 2 entry point.
    bool GL2Loaded() const { return m_gl2; }

    /// The GL information of the context (empty before its first paint).
    const GLInfo_cls& Info() const { return m_info; }
    /// The fisheye mask from "Resource/DefaultMask.png" (mirrored vertically) and the
    /// 1024 x 1024 fisheye grid; null before the context's set-up, filled at the first call
    /// after it (context current).
    GLTexture_cls* MaskTexture();
    GLTexture_cls* FisheyeGridTexture();
    /// Whether this context's driver keeps frames (read by QueryInfoOnce) and what
    /// RecycleDriverFrames did in it (made anew with each context).
    DriverFrames_cls& DriverFrames() { return m_driverFrames; }
    /// The sub-view buffers (null while no view exists).
    FBOPool_cls* Pool() const { return m_pool.get(); }
    /// The lens mesh of the distortion pass (null while no view exists).
    DistortionMesh_cls* Lens() const { return m_lens.get(); }
    /// The shader programs (null before the context's set-up).
    ShaderProgram_cls* Shaders() const { return m_shaders.get(); }
    /// The icosphere of sphere particles and markers (null while no view exists).
    IcoSphere_cls* Sphere() const { return m_sphere.get(); }
    /// The gizmo at index `i` of GpTransformGizmos: 0 translation (Translation, 4), 1 rotation
    /// (Rotation, 3), 2 scale (Scale, 3). Null while no view exists, and for `i` above 2.
    TransformGizmo_cls* Gizmo(std::size_t i) const { return i < 3 ? m_gizmos[i].get() : nullptr; }
    /// The display lists of the context's symbols, rings, cone, cube and floor grids; their
    /// names read 0 until built in a paint and again once the context has gone.
    SceneLists_cls& Lists() { return m_lists; }

private:
    void Open(MainGLCanvas_cls& first);
    void Close();
    void Publish();
    void Unpublish();

    // Declared before what holds names in the context, so it goes last.
    GLNameRegistry_cls m_names;
    SceneLists_cls m_lists;
    std::unique_ptr<wxGLContext> m_context;
    unsigned long m_visual = 0;  ///< the X visual the context was made for
    const void* m_contextId = nullptr;  ///< the context's id once it was first current
    std::vector<MainGLCanvas_cls*> m_views;
    GLInfo_cls m_info;
    bool m_infoRead = false;
    bool m_initDone = false;
    bool m_gl2 = false;
    std::unique_ptr<GLTexture_cls> m_mask, m_grid;
    bool m_maskMade = false, m_gridMade = false;  ///< the textures' first use has made them
    std::unique_ptr<FBOPool_cls> m_pool;
    DriverFrames_cls m_driverFrames;
    std::unique_ptr<DistortionMesh_cls> m_lens;
    std::unique_ptr<ShaderProgram_cls> m_shaders;
    std::unique_ptr<IcoSphere_cls> m_sphere;
    std::unique_ptr<TransformGizmo_cls> m_gizmos[3];
};
