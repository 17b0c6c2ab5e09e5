// Projecting and drawing the tag labels of a view's pass.
#pragma once

class TagList_cls;

/// Projects every label of `list` through the current modelview, projection and viewport
/// (kept in `list` for later); nothing when the list is empty. GL context current.
void ProjectTags(TagList_cls& list);
/// Draws the projected labels of `list` as bitmap text in the tag colour and font, lighting
/// off. `viewport` = (x, y, width, height) of the view. GL context current.
void DrawTags(const TagList_cls& list, const int viewport[4]);
