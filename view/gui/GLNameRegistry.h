// GL names and the registry of the context they belong to: a name is made while its context
// is current and deleted only while that context is current again (at the next draw, or when
// the context goes), so no destructor ever calls GL.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/// What a GL name names: each kind has its own make and delete functions. Programs and
/// shaders need the OpenGL 2 entry points (no name without them).
enum class GLNameKind { Texture, List, Framebuffer, Renderbuffer, Program, VertexShader, FragmentShader };

class GLNameRegistry_cls;

/// One GL name of one kind (0 = none). Make creates it in the current context and registers
/// it with that context's registry; Release and the destructor hand it to the registry, which
/// deletes it while the context is current, and make no GL call themselves. When the context
/// goes first, the registry deletes the name and sets it to 0 here, so an owner that outlives
/// its context sees "no name" and makes a new one in the next. A name made where no registry
/// knows the current context is only forgotten on Release (it goes with its context).
/// Neither copied nor moved (the registry holds its address). GUI thread: every member but
/// Name and Kind asserts it.
class GLName_cls {
public:
    explicit GLName_cls(GLNameKind kind) : kind_(kind) {}
    ~GLName_cls() { Release(); }
    GLName_cls(const GLName_cls&) = delete;
    GLName_cls& operator=(const GLName_cls&) = delete;

    /// The name, made first when there is none (context current). 0 when GL made none (a
    /// frame or render buffer, program or shader without its entry points).
    unsigned Make();
    /// Hands the name to its registry for deletion; the name is 0 after. No GL call.
    void Release();
    unsigned Name() const { return name_; }
    GLNameKind Kind() const { return kind_; }
    /// Whether the name was made in another context than the current one, as far as the
    /// registries know (a name of no registry, or no registry for the current context,
    /// counts as this context's).
    bool OfOtherContext() const;

private:
    friend class GLNameRegistry_cls;
    GLNameKind kind_;
    unsigned name_ = 0;
    GLNameRegistry_cls* registry_ = nullptr;
};

/// The names of one GL context. Its owner calls ReleasePending with the context current (a
/// view's paint does, before it draws) and ReleaseAll before the context is destroyed. The
/// registry learns its context at the first ReleasePending; names made in it are registered
/// from then on. Neither copied nor moved. GUI thread (asserted).
class GLNameRegistry_cls {
public:
    GLNameRegistry_cls();
    /// Forgets every name without GL calls (the names live on in the context, if it still
    /// exists); the names it held read 0.
    ~GLNameRegistry_cls();
    GLNameRegistry_cls(const GLNameRegistry_cls&) = delete;
    GLNameRegistry_cls& operator=(const GLNameRegistry_cls&) = delete;

    /// Deletes the names released since the last call. Its context must be current; the
    /// first call binds the registry to the context current then.
    void ReleasePending();
    /// Deletes every name, released or still held (the holders read 0 after), when
    /// `contextCurrent`; without a current context only forgets them (they go with the
    /// context). Called before the context is destroyed.
    void ReleaseAll(bool contextCurrent);
    /// Names released and not yet deleted.
    size_t PendingCount() const { return pending_.size(); }
    /// Names made in the context and still held.
    size_t LiveCount() const { return live_.size(); }
    /// Names this registry deleted with their context current, over its life.
    size_t DeletedCount() const { return deleted_; }
    /// Names this registry forgot without deleting them (ReleaseAll without the context
    /// current, or the registry's end), over its life.
    size_t ForgottenCount() const { return forgotten_; }

    /// The registry bound to the context current now, or null.
    static GLNameRegistry_cls* ForCurrentContext();

private:
    friend class GLName_cls;
    void Adopt(GLName_cls& name);
    void Retire(GLName_cls& name);
    static void Delete(GLNameKind kind, unsigned name);

    const void* context_ = nullptr;  ///< the context's id, null until the first ReleasePending
    std::vector<GLName_cls*> live_;
    std::vector<std::pair<GLNameKind, unsigned>> pending_;
    size_t deleted_ = 0;
    size_t forgotten_ = 0;
};
