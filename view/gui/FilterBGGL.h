// The BG filters in the views: the scene's background behind everything else.
#pragma once

#include <functional>
#include <string>

class FilterBG_cls;

/// Told the text of a problem met while drawing (a texture file that cannot be used).
using BGProblemReport = std::function<void(const std::string& message)>;

/// Draws `bg`'s background at scene time t (nothing when disabled): the star field, the
/// fisheye domes or the textured or coloured sky sphere, writing no depth. Its textures and
/// lists are made on first use and kept in `bg.glCache`. A texture file is read when its
/// setting changes or the user chooses a texture (`FilterGLCache_cls::ReloadTexture`); one
/// that cannot be used keeps the texture that was there and is told once (until then), with
/// the filter, the file and why, on standard error and to `report` (may be empty). GUI thread, a view's GL context current.
void DrawFilterBG(FilterBG_cls& bg, double t, const BGProblemReport& report = {});
