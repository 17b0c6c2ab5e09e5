// GL names made in, and deleted only inside, the context they belong to.
#include "view/gui/GLNameRegistry.h"

#include <GL/gl.h>

#include <algorithm>

#include <wx/debug.h>
#include <wx/thread.h>

#include "platform/gui/GLDrawable.h"
#include "platform/gui/GLEntryPoints.h"

namespace {

// Every registry alive, so that a name made in a context finds the one bound to it. A
// context without a registry (a test's own) keeps its names until it is destroyed.
std::vector<GLNameRegistry_cls*>& Registries() {
    static std::vector<GLNameRegistry_cls*> all;
    return all;
}

// The registries and the names' links to them are unguarded, and a GL context is current on
// one thread only: names are made and released on the GUI thread alone.
void AssertNamesOnGuiThread() {
    wxASSERT_MSG(wxIsMainThread(), "a GL name or its registry used off the GUI thread");
}

}  // namespace

unsigned GLName_cls::Make() {
    AssertNamesOnGuiThread();
    if (name_ != 0) return name_;
    GLuint n = 0;
    switch (kind_) {
        case GLNameKind::Texture: glGenTextures(1, &n); break;
        case GLNameKind::List: n = glGenLists(1); break;
        case GLNameKind::Framebuffer:
            if (gl::GenFramebuffersEXT) gl::GenFramebuffersEXT(1, &n);
            break;
        case GLNameKind::Renderbuffer:
            if (gl::GenRenderbuffersEXT) gl::GenRenderbuffersEXT(1, &n);
            break;
        case GLNameKind::Program:
            if (gl::CreateProgram) n = gl::CreateProgram();
            break;
        case GLNameKind::VertexShader:
            if (gl::CreateShader) n = gl::CreateShader(GL_VERTEX_SHADER);
            break;
        case GLNameKind::FragmentShader:
            if (gl::CreateShader) n = gl::CreateShader(GL_FRAGMENT_SHADER);
            break;
    }
    name_ = n;
    if (name_ != 0)
        if (GLNameRegistry_cls* r = GLNameRegistry_cls::ForCurrentContext()) r->Adopt(*this);
    return name_;
}

bool GLName_cls::OfOtherContext() const {
    AssertNamesOnGuiThread();
    if (name_ == 0 || !registry_) return false;
    const GLNameRegistry_cls* current = GLNameRegistry_cls::ForCurrentContext();
    return current && current != registry_;
}

void GLName_cls::Release() {
    AssertNamesOnGuiThread();
    if (registry_) registry_->Retire(*this);
    name_ = 0;
}

GLNameRegistry_cls::GLNameRegistry_cls() {
    AssertNamesOnGuiThread();
    Registries().push_back(this);
}

GLNameRegistry_cls::~GLNameRegistry_cls() {
    AssertNamesOnGuiThread();
    ReleaseAll(false);
    auto& all = Registries();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

GLNameRegistry_cls* GLNameRegistry_cls::ForCurrentContext() {
    AssertNamesOnGuiThread();
    const void* current = platform::CurrentGLContextId();
    if (!current) return nullptr;
    for (GLNameRegistry_cls* r : Registries())
        if (r->context_ == current) return r;
    return nullptr;
}

void GLNameRegistry_cls::Adopt(GLName_cls& name) {
    name.registry_ = this;
    live_.push_back(&name);
}

void GLNameRegistry_cls::Retire(GLName_cls& name) {
    live_.erase(std::remove(live_.begin(), live_.end(), &name), live_.end());
    if (name.name_ != 0) pending_.emplace_back(name.kind_, name.name_);
    name.registry_ = nullptr;
}

void GLNameRegistry_cls::Delete(GLNameKind kind, unsigned name) {
    GLuint n = name;
    switch (kind) {
        case GLNameKind::Texture: glDeleteTextures(1, &n); break;
        case GLNameKind::List: glDeleteLists(n, 1); break;
        case GLNameKind::Framebuffer:
            if (gl::DeleteFramebuffersEXT) gl::DeleteFramebuffersEXT(1, &n);
            break;
        case GLNameKind::Renderbuffer:
            if (gl::DeleteRenderbuffersEXT) gl::DeleteRenderbuffersEXT(1, &n);
            break;
        case GLNameKind::Program:
            if (gl::DeleteProgram) gl::DeleteProgram(n);
            break;
        case GLNameKind::VertexShader:
        case GLNameKind::FragmentShader:
            if (gl::DeleteShader) gl::DeleteShader(n);
            break;
    }
}

void GLNameRegistry_cls::ReleasePending() {
    AssertNamesOnGuiThread();
    if (!context_) {
        // Bound once: a registry never serves two contexts, whose names would collide.
        context_ = platform::CurrentGLContextId();
    }
    if (!context_ || platform::CurrentGLContextId() != context_) return;
    std::vector<std::pair<GLNameKind, unsigned>> pending;
    pending.swap(pending_);
    for (const auto& p : pending) Delete(p.first, p.second);
    deleted_ += pending.size();
}

void GLNameRegistry_cls::ReleaseAll(bool contextCurrent) {
    AssertNamesOnGuiThread();
    const bool deleting = contextCurrent && context_ && platform::CurrentGLContextId() == context_;
    std::vector<GLName_cls*> live;
    live.swap(live_);
    for (GLName_cls* n : live) {
        if (deleting) Delete(n->kind_, n->name_);
        n->name_ = 0;
        n->registry_ = nullptr;
    }
    if (deleting) {
        deleted_ += live.size();
        ReleasePending();
    } else {
        forgotten_ += live.size() + pending_.size();
    }
    pending_.clear();
    // The context this registry served is about to go; a new context at the same address
    // is another context.
    context_ = nullptr;
}
