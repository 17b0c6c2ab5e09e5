// Loading and drawing the item-edit-mode icons of the views.
#pragma once

class ModeIcon_cls;

/// Makes `icon`'s texture when it has none in the current context and uploads the image found as program data, mirrored so that
/// its rows run bottom-up; an unreadable image leaves width and height 0 (never drawn, never
/// hit). GUI thread, GL context current.
void LoadModeIconTexture(ModeIcon_cls& icon);
/// `icon`'s texture name; 0 before it is loaded and once its context has gone.
unsigned ModeIconTexture(const ModeIcon_cls& icon);
/// Draws `icon`, highlighted when hovered, brighter when `current`. GL context current, 2-D
/// projection of the view set.
void DrawModeIcon(const ModeIcon_cls& icon, int viewWidth, bool current);

/// LoadModeIconTexture of each of the three icons that has no texture in the current
/// context: once per context (an icon whose image cannot be read keeps its empty texture).
void LoadModeIcons();
/// The three icons in a 2-D projection of the view, the current mode highlighted.
void DrawModeIcons(int viewWidth, int viewHeight);
