// A settings record's page or panel: the window is made here, in the gui, and the record keeps
// only a pointer to it and a callback that deletes it, so its own header names no window type.
#pragma once

#include <functional>

class wxWindow;

/// Makes `new Page(&owner, parent)` the owner's page (first releasing one it held) and leaves
/// the owner a release callback that deletes the page and clears both members.
template <class Page, class Owner, class Held>
void BindPage(Owner& owner, wxWindow* parent, Held* Owner::*page, std::function<void()> Owner::*release) {
    if (owner.*release) (owner.*release)();
    owner.*page = new Page(&owner, parent);
    owner.*release = [o = &owner, page, release]() {
        delete (o->*page);
        o->*page = nullptr;
        o->*release = nullptr;
    };
}
