// The GL side of the gizmo drag: reading the matrices of a draw and the guide line.
#pragma once

class ItemDrag_cls;

/// Hands the current GL model-view, projection and viewport to `drag.SetMatrices`. GL
/// context current.
void RecordDragMatrices(ItemDrag_cls& drag);
/// The dashed guide line of Scale and constrained Rotation from `drag`'s start point to the
/// pointer, in window pixels scaled from the view size to the target size. Nothing for
/// Translation or a rotation without an axis. GL context current.
void DrawDragGuideLine(const ItemDrag_cls& drag, int mode, int axis, int viewW, int viewH, int targetW,
                       int targetH);
