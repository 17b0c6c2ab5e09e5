// The key dialog of a linked group: one value per component, the interpolation type and
// the ease factor, written to every component at the key's time in one undo block.
#pragma once

#include <string>
#include <vector>

class ParamGroup_cls;
class wxIcon;
class wxPoint;
class wxWindow;

/// The modal key dialog of `group` at `position` + (dx, dy) for the key at t (frame shown),
/// over the group's header window. Nothing for a group of dimension 0. GUI thread.
void EditKeyDialog(ParamGroup_cls& group, const wxPoint& position, int dx, int dy, int frame, double t);

/// Tells the user once that the values typed for a key of `name` (a group or parameter)
/// would make its curve infinite somewhere, and that the key keeps its values. GUI thread.
void TellCurveNotFinite(wxWindow* parent, const std::string& name);
/// Tells the user once that a value typed into a key-framed field would make the curve of
/// each of `names` (registry names) infinite somewhere: it was not keyed, and the field
/// shows the curve's value again. Nothing for an empty list. GUI thread.
void TellFieldCurveNotFinite(wxWindow* parent, const std::vector<std::string>& names);

/// The icon of the numerical key dialogs, "ICONS/Numerical.png"; an invalid icon when the
/// file is missing or broken (a dialog then shows the window manager's default). GUI thread.
wxIcon NumericalIcon();
