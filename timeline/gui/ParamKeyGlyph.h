// The glyph of a key frame on a key strip: one shape per interpolation type.
#pragma once

class ParamKey_cls;
class wxDC;

/// Draws the glyph of `key` centred on column `x` of a 16-pixel strip. mode 0: yellow brush
/// when selected, else grey; mode 1 (drag preview): grey pen and brush when `active`, else
/// light grey pen and no fill. GUI thread.
void DrawParamKeyGlyph(wxDC& dc, const ParamKey_cls& key, int x, int mode, bool active);
