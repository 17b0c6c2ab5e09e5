// Off-screen frame buffers (EXT frame-buffer objects with a colour texture and a combined
// depth-stencil buffer), bound through one stack so that a nested buffer can be left and the
// outer one resumed, and the pool of the four square sub-view buffers a view draws into.
#pragma once

#include <vector>

#include "view/gui/GLNameRegistry.h"

class GLCamera_cls;
class GLProjection_cls;

/// Cleared once when the frame-buffer entry points are missing or a test buffer is
/// incomplete; while it is clear every view shows the capability notice.
extern bool GbFBOSupported;

/// Fetches the EXT frame-buffer functions and checks a small test buffer (context current).
/// Clears GbFBOSupported on failure. Runs its check once per process; returns the flag.
bool FetchFBOEntryPoints();

/// The GL names are those of the context current at Allocate; they are deleted through its
/// registry (GLNameRegistry_cls), so the destructor and Release make no GL call, and a
/// buffer whose context has gone reads as not created and is made anew at its next Allocate.
class FBO_cls {
public:
    /// Stores the size; storage is made at the first Allocate. 16 bits per channel.
    FBO_cls(int width, int height);
    ~FBO_cls();
    FBO_cls(const FBO_cls&) = delete;
    FBO_cls& operator=(const FBO_cls&) = delete;

    /// Hands the texture and the buffers to their context's registry (no GL call).
    void Release();
    /// Whether the storage exists (made by Allocate in a context that is still there).
    bool Created() const { return texture.Name() != 0 && frameBuffer.Name() != 0; }
    /// Whether the storage was made in another context than the current one: a buffer
    /// shared by the views of two owners at once is made anew in each (frame buffers are
    /// never shared between contexts).
    bool OfOtherContext() const { return texture.OfOtherContext() || frameBuffer.OfOtherContext(); }
    /// The requested size; storage follows at the next Allocate.
    void SetSize(int width, int height);
    /// Makes (or remakes, after a size change) the storage; nothing without FBO support.
    void Allocate(bool withAlpha);
    /// Pushes all attributes and this buffer on the bind stack, binds it, sets the viewport
    /// to the buffer and clears (colour and depth too when `clearAll`).
    void Bind(bool clearAll);
    /// Leaves the buffer: the one below it on the stack is resumed with its own clear flag
    /// and viewport, or the window when none is left; the attributes of Bind are popped, so
    /// the attribute stack depth and the outer viewport are as they were before Bind.
    void Unbind();
    /// Bind with a full clear, then Unbind.
    void BindAndRelease();
    void BindTexture() const;
    /// Width relative to 2048: 0.125, 0.25, 0.5, 1 or 2.
    float ScaleForSize() const;

    GLName_cls texture{GLNameKind::Texture};
    bool clearAll = true;
    int width, height;
    int allocWidth = 0, allocHeight = 0;
    int bits = 16;  ///< 16 (half float) or 8 bits per channel
    GLName_cls depthStencil{GLNameKind::Renderbuffer};
    GLName_cls frameBuffer{GLNameKind::Framebuffer};
    bool withAlpha = true;
};

/// The bind stack depth (for checks and tests).
int FBOBindDepth();

/// What RecycleDriverFrames did in one context (each context has its driver's records).
struct DriverFrames_cls {
    /// Above this side a buffer is larger than the views' own at their usual sizes.
    static constexpr int kLargeSide = 1024;
    /// How long a long frame must be for the count depends on how many drawing threads the
    /// machine has and how busy it is: the long frame doubles until a frame that lasted this
    /// long (microseconds) showed no more (a driver that would has shown it by then), or
    /// until it has this many full-buffer quads.
    static constexpr long long kMaxLongFrameUs = 250000;
    static constexpr int kMaxLongFrameQuads = 1 << 18;

    /// Whether the count is due before a paint that draws into buffers of `side` (0 for a
    /// paint into the window alone), with particles when `particles`: with a driver that
    /// holds frames, the first time a paint draws particles (their vertex data fill the
    /// records of the frames that draw them) or a buffer larger than kLargeSide (a fisheye
    /// or panorama view, a sequence capture, a large window). A start without data that
    /// never needs a large buffer pays nothing for the count.
    bool CountDue(int side, bool particles) const;
    /// Takes one round of the count: `queued` short frames were queued behind the long one
    /// (0: it was done before the first, and the round tells nothing). All records are made
    /// once two rounds in a row ended at their first short frame after a round that queued
    /// more: long frames too short to queue behind would show the same without any record
    /// made.
    void TakeRound(int queued);
    /// Whether the count draws another long frame, of `quads` full-buffer quads, after one
    /// that lasted `lastLongUs`.
    bool LongerFrameDue(int quads, long long lastLongUs) const;

    bool holdsFrames = false;  ///< the context's driver keeps deleted buffers in its frame records
    bool settled = false;      ///< the count has run; nothing more to do in this context
    bool allMade = false;      ///< the driver was seen to have made all its records
    int records = 0;           ///< the most records it was seen to take up (the driver's count once allMade)
    bool queueSeen = false;    ///< a round of the count queued more than one short frame
    int waitedAtFirst = 0;     ///< rounds in a row since, ended at their first short frame
};

/// Whether the GL driver named `renderer` (GL_RENDERER; may be null) keeps what its frames
/// drew into in frame records until it takes them up again (Mesa's llvmpipe); other drivers
/// let go of a buffer when it is deleted.
bool DriverKeepsFrames(const char* renderer);

/// Keeps the GL driver from holding the storage of deleted buffers, so that it leaves the
/// process. Only the software driver (Mesa's llvmpipe with its drawing threads) needs it: it
/// queues each frame in one of its frame records and lets go of what the frame drew into or
/// with only when it takes that record up again. While it has fewer records than it may make,
/// it takes up the first free one, so the others keep what large frames last held; once it
/// has made them all, it only ever waits for and takes up the first. How many it makes is
/// the driver's own (64 in Mesa 22): short frames of a small scratch buffer are queued behind
/// a long one until the driver is seen to have made them all, after which the others hold
/// only the scratch buffer for good, and any record taken up meanwhile has let go of what it
/// held. Runs once per context (some tens of milliseconds, and the memory of every record),
/// when its views first draw particles or need a large buffer (DriverFrames_cls::CountDue);
/// later calls return at once. Nothing unless `frames.holdsFrames`, without FBO or sync
/// support, or while a buffer is bound. Context current; the GL state is as before. GUI
/// thread.
void RecycleDriverFrames(DriverFrames_cls& frames);

class FBOPool_cls {
public:
    FBOPool_cls() = default;
    ~FBOPool_cls() { Release(); }
    void Release();
    /// Stores the view and buffer size; each slot gets buffer x buffer.
    void Resize(int viewWidth, int viewHeight, int bufferSize);
    /// Allocates and binds slot `index` with a full clear and applies the projection and
    /// the camera for sub-view `index` of `type` (0 normal, 1 fisheye, 2 panorama).
    void BeginSubView(int index, GLCamera_cls camera, GLProjection_cls projection, int type);
    void EndSubView(int index);
    /// Composes the four sub-views into an equidistant fisheye disc in a width x height
    /// target (the bound buffer or the window). `eyeMask` (red, green, blue, alpha; null:
    /// all) limits the channels the sub-views are written to: a stereo eye's colours.
    void ComposeFisheye(double angle, int blendMode, int width, int height, const bool* eyeMask = nullptr);
    /// Composes the four sub-views into a cylindrical band; `eyeMask` as in ComposeFisheye.
    void ComposePanorama(double angle, int blendMode, int width, int height, const bool* eyeMask = nullptr);
    FBO_cls* Slot(int i) const { return (i >= 0 && i < 4) ? m_fbo[i] : nullptr; }
    int BufferSize() const { return m_buffer; }
    /// Chooses the set of slots the next sub-views use: the planar views' set, which follows
    /// their sizes, or (`wide`) the set of fisheye and panorama views, four sub-views at the
    /// full size. Each set keeps its own buffers and side, so a wide view never makes the
    /// planar views draw at its size.
    void UseWide(bool wide);
    bool UsingWide() const { return m_usingWide; }
    /// Hands the wide set's buffers and the composition lists to their context's registry
    /// (no GL call); the set is made again by the next wide sub-view.
    void ReleaseWide() { ReleaseSet(true); }
    /// Hands the buffers of the wide set (with the composition lists) or of the planar set to
    /// their context's registry (no GL call); the set's side is 0 again, so the next
    /// sub-view of that set makes it at the size it needs.
    void ReleaseSet(bool wide);
    /// Slot `i` of the wide set or of the planar one, in use or not.
    FBO_cls* SlotOfSet(bool wide, int i) const;

private:
    void BuildFisheyeLists(double angle);
    void ComposeSetup(int width, int height, bool blendInto);
    int m_buffer = 0;  ///< the slots' side; 0 until the first Resize
    int m_viewWidth = 0, m_viewHeight = 0;
    int m_current = 0;
    FBO_cls* m_fbo[4] = {nullptr, nullptr, nullptr, nullptr};  ///< the set in use
    FBO_cls* m_parked[4] = {nullptr, nullptr, nullptr, nullptr};  ///< the other set
    int m_parkedBuffer = 0;
    bool m_usingWide = false;
    int m_listAngle = -1;
    GLName_cls m_lists[4] = {GLName_cls(GLNameKind::List), GLName_cls(GLNameKind::List),
                             GLName_cls(GLNameKind::List), GLName_cls(GLNameKind::List)};
};
