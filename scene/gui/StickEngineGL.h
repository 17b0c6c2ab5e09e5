// The sticks in OpenGL: lines, or lit open cylinders of 12 sides. The caller has the fixed
// pipeline selected (no shader program bound).
#pragma once

class StickEngine_cls;

/// Draws the engine's list (nothing while invalid) with the current GL context: `stickType`
/// 0 lines of `lineWidth` pixels, 1 lit open cylinders of `radius`; a stick of class k is
/// drawn, to its second particle moved by offset k, only when k's bits lie in `mask`.
/// `positions`: x, y, z per particle of the frame the list was made for. GUI thread.
void DrawSticksGL(const StickEngine_cls& engine, const float* positions, int stickType, float alpha, float radius,
                  float lineWidth, int mask);
