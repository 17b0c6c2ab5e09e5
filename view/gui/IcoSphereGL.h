// Display lists of the icosphere levels. GUI thread, the views' GL context current.
#pragma once

class IcoSphere_cls;

/// Compiles the textured lists of levels 0..3, then the plain ones, into `sphere`; once.
void BuildIcoSphereLists(IcoSphere_cls& sphere);
/// Calls the textured / plain list of `level` (clamped to 0..3), building first when needed.
void CallIcoSphereTextured(IcoSphere_cls& sphere, int level);
void CallIcoSpherePlain(IcoSphere_cls& sphere, int level);
