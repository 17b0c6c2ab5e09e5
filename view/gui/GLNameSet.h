// A fixed set of GL names of one kind kept in a logic record's GL slot (GLObjects_cls).
#pragma once

#include <cstddef>
#include <memory>

#include "view/GLObjects.h"
#include "view/gui/GLNameRegistry.h"

/// `N` names of kind `K`, each 0 until made and again once its context has gone. Destroying
/// the set makes no GL call (the names go to their context's registry). GUI thread.
template <GLNameKind K, std::size_t N>
class GLNameSet_cls : public GLObjects_cls {
public:
    GLName_cls& operator[](std::size_t i) { return names_[i]; }
    const GLName_cls& operator[](std::size_t i) const { return names_[i]; }

    /// The set in `slot`, made there when it holds none. The slot must hold no other kind
    /// of GL objects (each record's slot is used by one GL file only).
    static GLNameSet_cls& In(std::unique_ptr<GLObjects_cls>& slot) {
        if (!slot) slot = std::make_unique<GLNameSet_cls>();
        return static_cast<GLNameSet_cls&>(*slot);
    }
    /// The set in `slot`, or null when it holds none.
    static const GLNameSet_cls* Find(const std::unique_ptr<GLObjects_cls>& slot) {
        return static_cast<const GLNameSet_cls*>(slot.get());
    }
    /// Name `i` of the set in `slot`; 0 when there is no set or no such name yet.
    static unsigned NameIn(const std::unique_ptr<GLObjects_cls>& slot, std::size_t i = 0) {
        return slot ? static_cast<const GLNameSet_cls&>(*slot).names_[i].Name() : 0u;
    }

private:
    struct Slot : GLName_cls {
        Slot() : GLName_cls(K) {}
    };
    Slot names_[N];
};
