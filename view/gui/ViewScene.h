// What a view draws in one scene pass: the background, the lights, the particles of the
// current data sequence at the displayed time, and (later passes) the scene items.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "view/FilterDrawOrder.h"
#include "view/gui/MainGLCanvas.h"

class DataSequence_cls;
class FBO_cls;
class FilterCtrl_cls;
class LightSRCCtrl_cls;
class DrawOptions_cls;
class ExposureSettings_cls;
struct FrameDrawRequest;
class SequenceRenderer_cls;
class TimeCtrl_cls;
enum class ObjectOpacity;

/// Drawing progress of the view being drawn, 0..100; 100 between draws (the status line
/// shows nothing then). GUI thread.
extern int GiDrawProgress;
/// What the particle draws are for: 0 the normal pass, 1 shadow volumes, 2 the lit pass
/// after them. GUI thread.
extern int GiDrawMode;

/// The status line's drawing field: empty at 100, else the label of `mode` ("Drawing ",
/// "Shadow ", "Drawing LH") followed by the progress and "%".
std::string DrawProgressText(int mode, int progress);

/// The data frame a view shows and how far it is into the interval to the next one.
struct ViewDataTime {
    int dataFrame = 0;      ///< data frame f (0 or more)
    double fraction = 0.0;  ///< 0..1 into the interval f .. f+1
};

/// Data time `dataTime` (in frames, as the time model gives it) split into frame and
/// fraction, the same split the frame preparation uses; negative and NaN times give 0.
ViewDataTime SplitDataTime(double dataTime);

/// Grid step for a camera at distance `d` from its pivot: 0.0001 up to d = 0.001, else the
/// largest of 0.001, 0.01, 0.1, ... that stays below d.
double GridStepForDistance(double d);
/// Line width in a target `width` pixels wide: LineWidth scaled by the target's size
/// relative to 2048 (256 0.125, 512 0.25, 1024 0.5, 4096 2) off screen, so that lines keep
/// their look in a buffer of any size; a third of LineWidth in the window.
float PassLineWidth(float lineWidth, int width, bool offScreen);
/// What point sizes are multiplied by in a pass drawn `width` pixels wide: the buffer's side
/// relative to `bufferSize`, the side the user's buffer size asks for (1 drawn directly).
float PassPointScale(int width, int bufferSize, bool offScreen);
/// The buffer pixels one pixel of the picture shown spans, in a pass drawn `width` pixels
/// wide for a picture whose longer side is `pictureSide` pixels (the window's, or a sequence
/// frame's): the square buffer spans that side. 1 drawn directly or for an unknown picture.
float PassPointPixel(int width, int pictureSide, bool offScreen);

/// What one view shows (its toggles D, G and I).
struct ViewToggles {
    bool data = true;   ///< particles
    bool grid = true;   ///< ground grid
    bool items = true;  ///< scene items and the pivot marker
};

/// The toggles D, G and I of `view`'s settings ("ShowData=", "ShowGrid=", "ShowItems=").
ViewToggles TogglesOf(const MainGLCanvas_cls& view);

class TagList_cls;
struct SceneLists_cls;

/// The scene passes of the views, installed as their scene drawer. GUI thread only.
class ViewScene_cls {
public:
    /// `time` and `renderer` are borrowed and must outlive the installation; `time` may be
    /// null (frame 0), `options` may be null (no shadows).
    ViewScene_cls(TimeCtrl_cls* time, SequenceRenderer_cls* renderer, DrawOptions_cls* options);
    /// Uninstalls itself when it is the views' drawer.
    ~ViewScene_cls();
    ViewScene_cls(const ViewScene_cls&) = delete;
    ViewScene_cls& operator=(const ViewScene_cls&) = delete;

    /// Makes this the program's drawer of every view built with `services` (which must
    /// outlive the installation), and what tells them whether there are particles to draw.
    void Install(ViewServices_cls& services);
    /// The views draw their background only again.
    void Uninstall();

    /// Whether the current data sequence has frames for the particle passes to draw.
    bool HasParticles() const;
    /// One scene pass of `view` (the drawer): matrices, viewport and target are set up.
    void Draw(MainGLCanvas_cls& view, const SceneDrawArgs& args);

    /// The data frame and fraction the views show now.
    ViewDataTime CurrentDataTime() const;

    /// Where the views' toggles come from; empty: each view's own settings (TogglesOf).
    void SetToggleSource(std::function<ViewToggles(const MainGLCanvas_cls& view)> source) {
        m_toggles = std::move(source);
    }
    /// The exposure settings (borrowed; may be null): a direct-display view warns when they
    /// are not neutral, as only the off-screen road applies them.
    void SetExposure(const ExposureSettings_cls* exposure) { m_exposure = exposure; }
    /// Told when an Object filter's mesh file cannot be read (once per path); empty: the
    /// error line on stderr alone.
    void SetMeshErrorReporter(std::function<void(const std::string&)> report) { m_reportMeshError = std::move(report); }
    /// Told when a BG filter's texture file cannot be used (once per file setting); empty:
    /// the error line on stderr alone.
    void SetBackgroundErrorReporter(std::function<void(const std::string&)> report) {
        m_reportBackgroundError = std::move(report);
    }
    /// The tag labels of view `view` (0..4) filled by its last draw.
    TagList_cls& Tags(int view);

private:
    /// The lights of the services this drawer is installed in (null: none).
    LightSRCCtrl_cls* Lights() const;
    void SetDefaultLights(const GLCamera_cls& camera) const;
    /// Shadow-casting lights that take part in this pass: 0 without shadows (the option
    /// off, the window drawn directly, or no lights).
    int ShadowLightCount(const SceneDrawArgs& args) const;
    /// `k` shadow lights: above 0 the stencil shadow volumes follow the particles.
    void DataPass(MainGLCanvas_cls& view, const SceneDrawArgs& args, const ViewToggles& show, int k);
    /// What one drawing of the particles and the filter objects needs (defined in the .cpp).
    struct PassScene;
    /// The particles and the filter objects of `scene` in the order that keeps in front
    /// what lies in front: the opaque solids, the particles, then the see-through solids.
    /// The current matrix holds the data's placement. True when the points and billboards
    /// wrote their depth (DrawSpriteDepths).
    /// The Stick filters are drawn after the sprites' depths (`sticksDrawn`, when given, tells
    /// whether they were; else the caller draws them once it has written those depths).
    bool DrawParticlesAndSolids(const PassScene& scene, bool* sticksDrawn = nullptr);
    /// Writes the depth of the points and billboards of `scene` just drawn, where they show
    /// a tenth of their colour or more, so that what is drawn after them stays behind them.
    /// False when none are drawn that need it (every particle wrote its depth).
    bool DrawSpriteDepths(const PassScene& scene);
    /// The Object filters of `opacity` in their place: the data's placement (the current
    /// matrix) when they follow the DataBox, else the view matrix of `scene`.
    void DrawObjectsPlaced(const PassScene& scene, ObjectOpacity opacity);
    /// The particles' shadow volumes into the stencil, then the shadowed places drawn again
    /// (Grid filters, filter objects, particles) with the lights of the shadowed side; what
    /// may blend first gives up its share under the lit side's lights, so that it is
    /// blended once. "Show Shadow" then shows the volumes in front of the lit places. The
    /// current matrix holds the data's placement; `scene` has particles; `spriteDepths`: the
    /// points and billboards stand in the depth buffer (they are not drawn again).
    void ShadowVolumePass(const PassScene& scene, double lightTime, bool spriteDepths);
    /// Whether the shadowed places of `scene` (with particles) are drawn again by shares:
    /// a sphere or solid may blend with what lies behind it, and the GL can subtract.
    bool RedrawsByShares(const PassScene& scene) const;
    /// With several shadow-casting lights (off screen): each caster's light outside its own
    /// shadows, drawn into a buffer of the target's size and added over the picture (the
    /// sub-view buffer of `view`'s pool). `gridStep`: the ground grid's step when the view
    /// shows it, else 0.
    void ShadowLightPasses(MainGLCanvas_cls& view, const SceneDrawArgs& args, double gridStep);
    /// The fog, the Grid filters, the particles, the filter objects and the cylinder sticks
    /// lit by light `i` alone, with the places in its shadow cleared to transparent black.
    /// The grids, the line sticks, the points and billboards add nothing (the ground grid of
    /// `gridStep`, 0 none, only hides what lies behind it).
    void ShadowLightPass(DataSequence_cls& seq, const SceneDrawArgs& args, int i, double gridStep);
    /// The gizmo of the selected Boolean or DataBox filter of `list`, at its centre.
    void DrawSelectedFilterGizmo(FilterCtrl_cls& list, double sceneTime);
    /// The particles once per copy of the CopyBox filter (once without one), back to front.
    void DrawCopies(DataSequence_cls& seq, const FrameDrawRequest& request, const GLCamera_cls& camera,
                    double dataTime);
    /// The Stick filters of `scene` once per copy of the CopyBox filter (once without one),
    /// on the particles just drawn; `litOnly`: only the lit ones (cylinders) show, the others
    /// hide what lies behind them (DrawSticks).
    void DrawCopySticks(const PassScene& scene, bool litOnly = false);
    /// The Object filters of `opacity` of list 1: meshes once per periodic copy, then the
    /// solids once, lit, their shaders told `lightCount` lights; `shareBlend`: they blend
    /// their colour times their alpha onto what is there (ObjectDrawContext::shareBlend).
    void DrawObjectPasses(const GLCamera_cls& camera, double dataTime, double sceneTime, int dataFrame,
                          int lightCount, ObjectOpacity opacity, bool shareBlend);
    /// The enabled Stick filters of list 1 for the copy with neighbour mask `mask` (0
    /// without copies), on the frame just drawn, at data frame `dataFrame`; `litOnly`: the
    /// sticks no light shades (lines) write their depth alone, for a picture of one light.
    void DrawSticks(int mask, int dataFrame, bool litOnly = false);
    void ItemsPass(const MainGLCanvas_cls& view, const SceneDrawArgs& args, const ViewToggles& show, double d,
                   double g, TagList_cls& tags);
    void DirectModeWarnings(MainGLCanvas_cls& view) const;

    std::function<ViewToggles(const MainGLCanvas_cls&)> m_toggles;
    std::function<void(const std::string&)> m_reportMeshError;
    std::function<void(const std::string&)> m_reportBackgroundError;
    std::unique_ptr<TagList_cls> m_tags[5];

    TimeCtrl_cls* m_time;
    SequenceRenderer_cls* m_renderer;
    float m_pointScale = 1.0f;  ///< of the pass being drawn (PassPointScale)
    float m_pointPixel = 1.0f;  ///< of the pass being drawn (PassPointPixel)
    SceneLists_cls* m_lists = nullptr;  ///< the lists of the drawing view's context, during Draw
    DrawOptions_cls* m_options;
    const ExposureSettings_cls* m_exposure = nullptr;
    ViewServices_cls* m_installed = nullptr;  ///< the services this is the drawer of
    std::unique_ptr<FBO_cls> m_lightBuffer;  ///< one shadow-casting light's part of the picture
    FilterDrawOrder_cls m_filterOrder;  ///< filter list 0 as the renderers' draw-order filter
};
