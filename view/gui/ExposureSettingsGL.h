// The exposure program of the views: built at their GL set-up, used around the copy of a
// scene image into its eye buffer.
#pragma once

class ExposureSettings_cls;
class wxWindow;

/// Stores `available` (whether the OpenGL 2 entry points loaded) in `e.shaderAvailable`;
/// when set and `e` has no program in the current context, builds `e.program` from
/// "GL/exposure.vert" and "GL/exposure.frag" with the
/// shared program builder (compile and link errors in a box over `view`), looks up the
/// uniforms and sets "textureImage" to 0. Enables or disables the page's panel. Returns
/// whether the program is usable. GUI thread, the views' GL context current.
bool InitExposureShader(ExposureSettings_cls& e, bool available, wxWindow* view = nullptr);
/// `e`'s program name; 0 when none is built (or its context has gone).
unsigned ExposureProgram(const ExposureSettings_cls& e);
/// Uses the program and sets the uniforms from `e`'s values (when available).
void BeginExposure(const ExposureSettings_cls& e);
/// Back to program 0 (when available).
void EndExposure(const ExposureSettings_cls& e);
