// The Grid filters in the views: each grid under its own transform, and the object list's
// grid pass.
#pragma once

class FilterCtrl_cls;
class FilterGrid_cls;
class GLCamera_cls;
class TagList_cls;
struct SceneLists_cls;

/// Draws `grid` at scene time t under its own Translate, Rotation and Scale; the corners
/// are labelled into `tags` when "GridCoord=" is 1 (tags may be null). Nothing when
/// disabled or hidden. The scale rings are a list of `lists`. GUI thread, GL context current.
void DrawFilterGrid(FilterGrid_cls& grid, double t, const GLCamera_cls& camera, TagList_cls* tags,
                    SceneLists_cls& lists);
/// DrawFilterGrid for every Grid filter of `list`, in list order, for a view with `camera`.
void DrawFilterGrids(FilterCtrl_cls& list, double t, const GLCamera_cls& camera, TagList_cls* tags,
                     SceneLists_cls& lists);
