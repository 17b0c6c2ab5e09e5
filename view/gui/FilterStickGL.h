// The Stick filters in the views.
#pragma once

class FilterStick_cls;
struct StickBox_cls;
struct StickFrame_cls;

/// Prepares `stick`'s list for one draw (FilterStick_cls::Prepare), then draws its sticks
/// for the periodic copy with neighbour mask `mask`. Nothing when disabled or without
/// `frame`. GUI thread, GL context current.
void DrawFilterStick(FilterStick_cls& stick, const StickFrame_cls* frame, const StickBox_cls& box, int mask,
                     int dataFrame);
