// Display lists of the icosphere levels. GUI thread, the views' GL context current.
#pragma once

class IcoSphere_cls;

/// Compiles the textured lists of levels 0..3, then the plain ones, into `sphere`; once per
/// context (the lists go to the registry of the context they were built in).
void BuildIcoSphereLists(IcoSphere_cls& sphere);
/// Calls the textured / plain list of `level` (clamped to 0..3), building first when needed.
void CallIcoSphereTextured(IcoSphere_cls& sphere, int level);
void CallIcoSpherePlain(IcoSphere_cls& sphere, int level);
/// The textured or plain list of `level` (clamped to 0..3); 0 before it is built and once
/// the context it was built in has gone.
unsigned IcoSphereList(const IcoSphere_cls& sphere, int level, bool textured);
