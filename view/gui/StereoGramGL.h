// The stereogram's GL side: the eye buffers, the colour masks, and the composition of the
// two eye images into a view and into one captured image. GUI thread, a context of the views
// current.
#pragma once

class GLCamera_cls;
class StereoGram_cls;
struct StereoQuad;

/// Clears both existing eye buffers to transparent black.
void ClearEyeBuffers(StereoGram_cls& stereo);
/// Creates eye buffer [pass] at eyeBufferSize, or gives it that size.
void PrepareEyeBuffer(StereoGram_cls& stereo, int pass);
/// Around the copy of a scene image into eye buffer [pass]: allocates it as RGB and binds it
/// without clearing its colour (motion-blur samples add up); EndEyePass leaves it.
void BeginEyePass(StereoGram_cls& stereo, int pass);
void EndEyePass(StereoGram_cls& stereo, int pass);
/// glColorMask of EyeColorMask(pass) (colour white first); ResetColorMask writes all.
void ApplyEyeColorMask(const StereoGram_cls& stereo, int pass);
void ResetColorMask();
/// Draws the eye buffers into the viewWidth x viewHeight window by the output type.
void ComposeEyes(const StereoGram_cls& stereo, bool distortion);
/// Before a one-file capture, merges eye buffer 1 into eye buffer 0 (side by side: the two
/// halves). Nothing unless both buffers exist.
void CombineForCapture(StereoGram_cls& stereo);
/// Marks the right-eye rows of the viewWidth x viewHeight window in the stencil (at pixel
/// centres).
void DrawLineStencil(const StereoGram_cls& stereo);
/// The focus cross at camera position + focus distance x direction, scaled 0.02 x size,
/// drawn with the display list `crossList`. Nothing unless DrawsFocusMarker(t).
void DrawFocusMarker(const StereoGram_cls& stereo, const GLCamera_cls& camera, double t, double size,
                     unsigned crossList);
/// Deletes every pair of eye buffers (their GL objects go to their context's registry).
void ReleaseEyeBuffers(StereoGram_cls& stereo);
/// Deletes the pair `set` (StereoGram_cls::EYE_SET_...), in use or parked; the next pass
/// that uses it makes it again.
void ReleaseEyeBufferSet(StereoGram_cls& stereo, int set);
/// Draws `texture` as quad `q` of a vw x vh target (pixel projection), textured and
/// modulated by the current colour, with the blending and masks the caller has set.
void DrawTextureIdQuad(unsigned texture, int vw, int vh, const StereoQuad& q);
