// Key-frame text on the system clipboard: selected keys as parameter text, and a group's
// POV-Ray text.
#pragma once

class ParamGroup_cls;
class Parameter_cls;

/// Puts the parameter's SelectedKeysText on the system clipboard (nothing when empty or the
/// clipboard cannot be opened). GUI thread.
void CopySelectedKeysToClipboard(const Parameter_cls& parameter);
/// Puts the group's GetPovCode on the system clipboard, the same way. GUI thread.
void CopyPovCodeToClipboard(const ParamGroup_cls& group);
