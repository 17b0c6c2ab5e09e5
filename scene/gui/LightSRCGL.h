// The OpenGL side of the lights: the views' lighting for the normal, one-light and
// after-shadow passes, and the light symbols drawn and picked in the items pass. A GL
// context must be current for each; GUI thread.
#pragma once

class LightSRC_cls;
class LightSRCCtrl_cls;

/// Turns all seven GL lights off with black ambient, diffuse and specular colours.
void DisableGLLights();

/// Sets up GL light `slot` (0..6) for `light` at time t under the current model-view
/// matrix; nothing when the light is not Visible.
void ApplyLightGL(LightSRC_cls& light, int slot, double t, bool fullAmbient, bool useColour);
/// The light's own GL light (GL_LIGHT0 + index) for the lit pass after shadow volumes: off
/// when `enable` is false or the light is not Visible.
void ApplyLightGLForShadowPass(LightSRC_cls& light, double t, bool enable);
/// The light's symbol (drop line, aim line, two circles facing the viewer) and, unless
/// picking, its Translate path. The selected light's gizmo is drawn by the views.
void DrawLightGL(LightSRC_cls& light, bool pickPass);

/// The views' lighting: every active light, only the first Visible one with ambient.
void ApplyGLLights(LightSRCCtrl_cls& lights, double t);
/// Only light `index`, as GL light 0 (one light's shadow-volume pass).
void ApplyOneGLLight(LightSRCCtrl_cls& lights, int index, double t);
/// The lit pass after shadow volumes: the first Visible light (ambient only when it casts
/// shadows) and the lights that cast none.
void ApplyGLLightsForShadow(LightSRCCtrl_cls& lights, double t, int passFlag);
/// Each active light's symbol under its pick name (10 + index).
void DrawLightsGL(LightSRCCtrl_cls& lights, bool pickPass);
