// Off-screen buffer sides that follow the views.
#include "view/BufferSide.h"

#include <algorithm>
#include <cmath>

int BufferSideForView(int viewSide, int current, int limit) {
    if (viewSide <= 0) return limit;
    const int rounded = (viewSide + 63) / 64 * 64;
    return std::min(limit, std::max(rounded, current));
}

int CaptureBufferSide(int outputSide, int viewSide, int viewBufferSide, int limit) {
    if (outputSide <= 0) return limit;
    if (viewSide <= 0 || viewBufferSide <= 0) return BufferSideForView(outputSide, 0, limit);
    // Even, so that a side-by-side pair squeezes each eye into a whole half.
    const double side = 2.0 * std::ceil(double(outputSide) * double(viewBufferSide) / double(viewSide) / 2.0 - 1e-6);
    return int(std::clamp(side, 2.0, double(limit > 1 ? limit : 2)));
}

namespace {

bool MoreThanTwiceTheNeed(int side, int need) { return side > 0 && need > 0 && side > 2 * need; }

bool DistortionGoes(const BufferUse_cls& use, const BufferSides_cls& made) {
    return made.distortion > 0 && !use.drawsWide;
}

bool WideGoes(const BufferUse_cls& use, const BufferSides_cls& made) {
    return made.wide > 0 && !use.drawsWide && !use.wideShown;
}

bool OverlayGoes(const BufferUse_cls& use, const BufferSides_cls& made) {
    return made.overlay > 0 && !use.viewCaptures;
}

bool CaptureEyesGo(const BufferUse_cls& use, const BufferSides_cls& made) {
    return made.captureEyes > 0 && !use.anyCaptures;
}

bool PlanarGoes(const BufferUse_cls& use, const BufferSides_cls& made) {
    return made.planar > 0 && !use.anyCaptures &&
           (use.planarCaptured || MoreThanTwiceTheNeed(made.planar, use.planarNeed));
}

bool ViewEyesGo(const BufferUse_cls& use, const BufferSides_cls& made) {
    // With the planar set, unless they are of the need's side: made again together, a view's
    // picture is drawn and copied into its eye buffer at one scale, not enlarged into a
    // larger eye buffer and shrunk again onto the window (softer than a picture of its size).
    return MoreThanTwiceTheNeed(made.viewEyes, use.planarNeed) ||
           (PlanarGoes(use, made) && made.viewEyes > std::max(use.planarNeed, 0));
}

}  // namespace

unsigned BufferSetsToRelease(const BufferUse_cls& use, const BufferSides_cls& made) {
    return (DistortionGoes(use, made) ? BUFFER_SET_DISTORTION : 0u) | (WideGoes(use, made) ? BUFFER_SET_WIDE : 0u) |
           (OverlayGoes(use, made) ? BUFFER_SET_OVERLAY : 0u) |
           (CaptureEyesGo(use, made) ? BUFFER_SET_CAPTURE_EYES : 0u) |
           (PlanarGoes(use, made) ? BUFFER_SET_PLANAR : 0u) | (ViewEyesGo(use, made) ? BUFFER_SET_VIEW_EYES : 0u);
}
