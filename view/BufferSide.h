// The side of the square off-screen buffers a view draws into, from the view's size, and
// when each set of them is given back.
#pragma once

/// The side of a square off-screen buffer that shows a view whose wider side is `viewSide`
/// pixels: `viewSide` rounded up to a multiple of 64 (so that a window dragged wider does
/// not remake its buffers at every pixel), at least `current` (a buffer shared by views of
/// different sizes only grows), and at most `limit` (the "FBOBufferSize=" entry, or 4096 for
/// the wide geometries); `limit` itself when the view has no size yet. Pure.
int BufferSideForView(int viewSide, int current, int limit);

/// The side of the square buffer a sequence frame whose longer side is `outputSide` pixels is
/// drawn in: as many buffer pixels to a pixel of the frame as the view it is written from has
/// to a pixel of its picture (`viewBufferSide` drawn for a picture `viewSide` pixels on its
/// longer side), so that points, lines and edges are drawn and filtered in the file as they
/// are in the view (a buffer of the view's size shows whole points; a larger one shrinks
/// larger points with soft edges); when the view has drawn no planar picture, the side a view
/// of the output's size draws at (BufferSideForView). Even (rounded up), at least 2, at
/// most `limit`. Pure.
int CaptureBufferSide(int outputSide, int viewSide, int viewBufferSide, int limit);

/// What the views of one context are doing before one of them paints, as far as the release
/// of their off-screen buffers goes.
struct BufferUse_cls {
    bool drawsWide = false;       ///< the view about to paint draws a fisheye or panorama
    bool wideShown = false;       ///< some shown view draws a fisheye or panorama
    bool viewCaptures = false;    ///< the view about to paint runs a sequence capture
    bool anyCaptures = false;     ///< some view runs a sequence capture
    bool planarCaptured = false;  ///< a planar capture of this view has ended since its last paint
    int planarNeed = 0;           ///< the side the shown planar views need (0: none shown)
};

/// The side of each set of buffers as made (0: none made).
struct BufferSides_cls {
    int distortion = 0;   ///< the painting view's own fisheye composition
    int wide = 0;         ///< the fisheye and panorama views' sub-views and eye pair
    int overlay = 0;      ///< the painting view's capture overlay, at the output size
    int captureEyes = 0;  ///< the capture's eye pair
    int planar = 0;       ///< the planar views' shared sub-view buffers
    int viewEyes = 0;     ///< the planar views' shared eye pair
};

/// The sets, as bits of what BufferSetsToRelease returns.
enum BufferSet : unsigned {
    BUFFER_SET_DISTORTION = 1u << 0,
    BUFFER_SET_WIDE = 1u << 1,
    BUFFER_SET_OVERLAY = 1u << 2,
    BUFFER_SET_CAPTURE_EYES = 1u << 3,
    BUFFER_SET_PLANAR = 1u << 4,
    BUFFER_SET_VIEW_EYES = 1u << 5,
};

/// The sets made that go before the paint, one rule each: the view's fisheye composition
/// once it draws planar; the wide views' buffers (hundreds of MB at 4096) once it draws
/// planar and no view shown is wide; the capture overlay once the view's capture has ended,
/// the capture's eye pair once no view captures; the planar views' buffers, which only grow
/// while in use (so that views of different sizes do not remake them in turn), once no view
/// captures and a planar capture has drawn them at its own size, or once they are more than
/// twice `planarNeed` (a window made large, then small again); their eye pair once more than
/// twice `planarNeed`, or with the planar buffers when larger than `planarNeed` (made again
/// together, a view draws and copies its picture at one scale). Pure.
unsigned BufferSetsToRelease(const BufferUse_cls& use, const BufferSides_cls& made);
