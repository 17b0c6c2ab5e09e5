// Drawing the lens mesh and its view.
#pragma once

class DistortionMesh_cls;

/// Draws `mesh`'s quads: x and y scaled by aspect x 10 / width, z by 10 / height; texture
/// ((u - 0.5) / textureScale + 0.5, flip -1 ? 1 - v : v), from the working copy of the
/// texture coordinates when `workingCopy` is 1. Nothing when not loaded. GL context current.
void DrawDistortionMesh(const DistortionMesh_cls& mesh, float aspect, float textureScale, int workingCopy, int flip);
/// Orthographic projection and camera for drawing the mesh into a width x height target:
/// x spans +-5 width / height, z spans +-5. GL context current.
void SetupDistortionView(int width, int height);
