// The Fog filter in the views: the fog state of the particle drawing and the tinted clear
// colour.
#pragma once

class FilterFog_cls;

/// GL fog from `fog`'s settings at t (colour, mode, density or start/end) and GL_FOG on;
/// nothing when disabled. GUI thread, GL context current.
void ApplyFilterFog(FilterFog_cls& fog, double t);
/// glClearColor of the background `background` (rgb) tinted by `fog` at t; nothing when
/// disabled. GUI thread, GL context current.
void SetFogClearColor(FilterFog_cls& fog, double t, const float background[3]);
