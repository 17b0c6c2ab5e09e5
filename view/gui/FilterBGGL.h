// The BG filters in the views: the scene's background behind everything else.
#pragma once

class FilterBG_cls;

/// Draws `bg`'s background at scene time t (nothing when disabled): the star field, the
/// fisheye domes or the textured or coloured sky sphere, writing no depth. Its textures and
/// lists are made on first use and kept in `bg.glCache`. GUI thread, a view's GL context
/// current.
void DrawFilterBG(FilterBG_cls& bg, double t);
