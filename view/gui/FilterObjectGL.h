// The GL drawing of the Object filters, and what a view hands them for one drawing pass.
#pragma once

#include <functional>
#include <string>

/// Which Object filters a pass draws, by the alpha of their material.
enum class ObjectOpacity {
    Any,        ///< every one
    Opaque,     ///< alpha 1: hides what lies behind it
    SeeThrough  ///< alpha below 1: blended over what lies behind it
};

/// One pass of the Object filters in a view. GUI thread, GL context current.
struct ObjectDrawContext {
    int dataFrame = 0;   ///< data frame whose mesh file is shown
    double time = 0.0;   ///< normalised scene time of the key-framed values
    int shaderArg = 1;   ///< the light count handed to the shader
    int pass = 0;        ///< 1: meshes (once per periodic copy); 0: box, plane, sphere
    ObjectOpacity opacity = ObjectOpacity::Any;  ///< the objects drawn
    /// Blend the colour times its alpha onto what is there (under a subtracting blend
    /// equation: off it) instead of over it: a redraw that changes one lighting's share.
    bool shareBlend = false;
    /// Selects the shader program of a texture's shader type; empty: fixed pipeline.
    std::function<void(unsigned shaderType, int shaderArg)> useShader;
    /// Back to the fixed pipeline after an object.
    std::function<void()> stopShader;
    /// The cube from -1 to 1 with outward normals; empty: drawn here.
    std::function<void()> drawCube;
    /// The textured unit sphere; empty: a GLU sphere.
    std::function<void()> drawSphere;
    /// Told once per mesh path that cannot be read (after the error line on stderr).
    std::function<void(const std::string&)> reportError;
};

class FilterCtrl_cls;
class FilterObject_cls;

/// Draws `object` for pass `context.pass` (1: the mesh, once per periodic copy; 0: the box,
/// plane and sphere). Nothing while disabled or hidden by the eye. A mesh that cannot be
/// read goes to standard error and `context.reportError`.
void DrawFilterObject(FilterObject_cls& object, const ObjectDrawContext& context);
/// The wire cube of the pick pass and, when `object` is selected, its gizmo, at normalised
/// scene time `t`.
void DrawFilterObjectOutline(FilterObject_cls& object, double t);
/// DrawFilterObject for each Object filter of `list`, in list order.
void DrawFilterObjects(FilterCtrl_cls& list, const ObjectDrawContext& context);
/// True when an Object filter of `list` that draws (enabled, shown by the eye, of a known
/// shape) lets what lies behind it show: its material's alpha is below 1.
bool HasSeeThroughObject(FilterCtrl_cls& list);
