// The side of the square off-screen buffers a view draws into, from the view's size.
#pragma once

/// The side of a square off-screen buffer that shows a view whose wider side is `viewSide`
/// pixels: `viewSide` rounded up to a multiple of 64 (so that a window dragged wider does
/// not remake its buffers at every pixel), at least `current` (a buffer shared by views of
/// different sizes only grows), and at most `limit` (the "FBOBufferSize=" entry, or 4096 for
/// the wide geometries); `limit` itself when the view has no size yet. Pure.
int BufferSideForView(int viewSide, int current, int limit);
