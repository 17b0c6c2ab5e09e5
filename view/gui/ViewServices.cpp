// The services' ownership of the views' shared GL context.
#include "view/gui/ViewServices.h"

#include "view/gui/GLShared.h"

GLSharedSlot_cls::GLSharedSlot_cls() = default;

GLSharedSlot_cls::GLSharedSlot_cls(const GLSharedSlot_cls&) {}

GLSharedSlot_cls::~GLSharedSlot_cls() = default;

GLShared_cls& ViewServices_cls::AttachView(MainGLCanvas_cls& view) {
    // The owner is kept after the last view detaches, so a later view reuses the same object.
    if (!m_gl.owner) m_gl.owner = std::make_unique<GLShared_cls>();
    m_gl.owner->AddView(view);
    return *m_gl.owner;
}

void ViewServices_cls::DetachView(MainGLCanvas_cls& view) {
    if (!m_gl.owner) return;
    // The context's presence is taken before the removal so that glReleased fires only on the
    // removal that deleted it, not on later detaches once it has gone.
    const bool open = m_gl.owner->Context() != nullptr;
    m_gl.owner->RemoveView(view);
    if (open && !m_gl.owner->Context() && glReleased) glReleased(*m_gl.owner);
}
