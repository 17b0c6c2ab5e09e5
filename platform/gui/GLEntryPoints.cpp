// Fetching the OpenGL entry points by name through GLX.
#include "platform/gui/GLEntryPoints.h"

#include <cstdio>
#include <cstring>

// GLX brings the X11 headers and their macros: keep it last.
#include <GL/glx.h>
#include "platform/Trace.h"

namespace gl {
// Each X(type, name) entry of the header's lists expands here to one null-initialised pointer
// definition; the loaders expand the same lists to fetch and to clear, so a new list entry needs
// no edit in this file.
#define PT_GL_FUNC(type, name) type name = nullptr;
PT_GL2_FUNCTIONS(PT_GL_FUNC)
PT_GLEXT_FBO_FUNCTIONS(PT_GL_FUNC)
#undef PT_GL_FUNC
PFNGLBLENDEQUATIONEXTPROC BlendEquationEXT = nullptr;
PFNGLBLENDCOLORPROC BlendColor = nullptr;
PFNGLFENCESYNCPROC FenceSync = nullptr;
PFNGLCLIENTWAITSYNCPROC ClientWaitSync = nullptr;
PFNGLDELETESYNCPROC DeleteSync = nullptr;
}  // namespace gl

namespace {

template <typename T>
bool Fetch(T& out, const char* name) {
    // glXGetProcAddress takes the name as GLubyte text and returns a generic pointer, which is
    // cast here to the table entry's own type; the null test only catches a name the driver
    // refuses outright.
    out = reinterpret_cast<T>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
    return out != nullptr;
}

const char* GLText(GLenum what) {
    const GLubyte* s = glGetString(what);
    // A null from glGetString becomes empty text, which fails the first digit test in
    // ParseGLVersion and matches no name in ExtensionListHas.
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

bool ParseGLVersion(const char* text, int& major, int& minor) {
    // Both outputs are zeroed first, so every false return leaves 0.0.
    major = minor = 0;
    if (!text) return false;
    if (std::strncmp(text, "OpenGL ES ", 10) == 0) text += 10;
    int a = 0, b = 0;
    const char* p = text;
    // Example: "4.5 (Compatibility Profile)" gives 4 and 5, while "3" alone or "3." fails, since a
    // dot and at least one digit must follow the major number.
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') a = a * 10 + (*p++ - '0');
    if (*p++ != '.' || *p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') b = b * 10 + (*p++ - '0');
    major = a;
    minor = b;
    return true;
}

bool ExtensionListHas(const char* list, const char* name) {
    if (!list || !name || !*name) return false;
    const size_t len = std::strlen(name);
    // strstr may find the name inside a longer one: in "GL_ARB_sync_x GL_ARB_sync" the first hit
    // fails the end test on '_', the search resumes len characters on, and the hit at offset 14
    // passes both tests.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += len) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[len] == ' ' || p[len] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

bool GLVersionAtLeast(int major, int minor) {
    int a = 0, b = 0;
    if (!ParseGLVersion(GLText(GL_VERSION), a, b)) return false;
    // Example: a 3.1 context asked for 3.2 gives false, and 4.0 gives true whatever the minor; an
    // unparsable version counts as too old.
    return a > major || (a == major && b >= minor);
}

bool GLHasExtension(const char* name) { return ExtensionListHas(GLText(GL_EXTENSIONS), name); }

int LoadGL2EntryPoints() {
    bool ok = GLVersionAtLeast(2, 0);
    if (ok) {
// Fetch stands before && so every name is still fetched after a failure; ok, once false, stays
// false.
#define PT_GL_FETCH(type, name) ok = Fetch(gl::name, "gl" #name) && ok;
        PT_GL2_FUNCTIONS(PT_GL_FETCH)
#undef PT_GL_FETCH
    }
    if (!ok) {
#define PT_GL_CLEAR(type, name) gl::name = nullptr;
        // Any failure clears the whole table, so no partial set survives.
        PT_GL2_FUNCTIONS(PT_GL_CLEAR)
#undef PT_GL_CLEAR
        platform::ReportError("Could not obtain all of entry points.");
        return 1;
    }
    return 0;
}

int LoadGLExtEntryPoints() {
    bool all = true;
    bool fbo = GLHasExtension("GL_EXT_framebuffer_object");
    if (fbo) {
#define PT_GL_FETCH(type, name) fbo = Fetch(gl::name, "gl" #name) && fbo;
        PT_GLEXT_FBO_FUNCTIONS(PT_GL_FETCH)
#undef PT_GL_FETCH
    }
    if (!fbo) {
#define PT_GL_CLEAR(type, name) gl::name = nullptr;
        PT_GLEXT_FBO_FUNCTIONS(PT_GL_CLEAR)
#undef PT_GL_CLEAR
        all = false;
    }
    const bool gl14 = GLVersionAtLeast(1, 4);
    // The version or extension test comes first, so the name is fetched only when it is promised;
    // either failure nulls the pointer.
    if (!((gl14 || GLHasExtension("GL_EXT_blend_minmax")) && Fetch(gl::BlendEquationEXT, "glBlendEquationEXT"))) {
        gl::BlendEquationEXT = nullptr;
        all = false;
    }
    if (!((gl14 || GLHasExtension("GL_EXT_blend_color")) && Fetch(gl::BlendColor, "glBlendColor"))) {
        gl::BlendColor = nullptr;
        all = false;
    }
    // The fetches short-circuit: after the first null the later names are not fetched, which is
    // why all three are cleared together.
    const bool sync = (GLVersionAtLeast(3, 2) || GLHasExtension("GL_ARB_sync")) &&
                      Fetch(gl::FenceSync, "glFenceSync") && Fetch(gl::ClientWaitSync, "glClientWaitSync") &&
                      Fetch(gl::DeleteSync, "glDeleteSync");
    if (!sync) gl::FenceSync = nullptr, gl::ClientWaitSync = nullptr, gl::DeleteSync = nullptr;
    return all ? 0 : 1;
}
