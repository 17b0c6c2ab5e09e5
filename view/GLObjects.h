// The GL objects a logic record keeps for the views' GL layer.
#pragma once

/// GL names (textures, display lists, programs) that the views' GL layer makes for a logic
/// record and keeps in it; only that layer knows what they are. Destroying them makes no GL
/// call: each name goes to the registry of the context it was made in, which deletes it
/// while that context is current.
class GLObjects_cls {
public:
    virtual ~GLObjects_cls() = default;
};
