// The views' scene passes.
#include "view/gui/ViewScene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/DataSequence.h"
#include "data/DataSequenceSet.h"
#include "data/FrameSink.h"
#include "common/GLProjection.h"
#include "common/Vec3.h"
#include "data/PeriodicBoundary.h"
#include "filters/ColorCurve.h"
#include "filters/FilterCopy.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterBG.h"
#include "filters/FilterDataBox.h"
#include "filters/FilterFog.h"
#include "filters/FilterStick.h"
#include "platform/gui/GLEntryPoints.h"
#include "timeline/ParamGroup.h"
#include "view/gui/FilterBGGL.h"
#include "view/gui/FilterFogGL.h"
#include "view/gui/FilterGridGL.h"
#include "view/gui/FilterObjectGL.h"
#include "view/gui/FilterRegionGL.h"
#include "view/gui/FilterStickGL.h"
#include "scene/LightSRCCtrl.h"
#include "scene/gui/LightSRCGL.h"
#include "timeline/TimeCtrl.h"
#include "view/DepthSort.h"
#include "view/DrawOptions.h"
#include "view/ParticleRenderer.h"
#include "view/ShadowVolume.h"
#include "view/ExposureSettings.h"
#include "view/TagList.h"
#include "view/gui/GLResources.h"
#include "view/gui/FBO.h"
#include "view/gui/GLShared.h"
#include "view/gui/GridDrawing.h"
#include "view/gui/PathItems.h"
#include "view/gui/SceneLists.h"
#include "view/gui/SceneObjGL.h"
#include "view/gui/SceneObjGizmo.h"
#include "view/gui/ScreenQuad.h"
#include "view/gui/SequenceRenderer.h"
#include "view/gui/TagListGL.h"
#include "view/gui/ShaderProgram.h"
#include "view/IcoSphere.h"
#include "view/gui/IcoSphereGL.h"
#include "view/ParticleAttrib.h"
#include "view/ParticleRecord.h"
#include "view/Snap.h"

struct ViewScene_cls::PassScene {
    DataSequence_cls* seq = nullptr;  ///< the particles' sequence; null: the objects only
    FrameDrawRequest request;         ///< how the particles are drawn
    const GLCamera_cls* camera = nullptr;  ///< the drawn camera
    double dataTime = 0.0;   ///< data time of the copies' shear (t0 + dt)
    int dataFrame = 0;       ///< data frame of the meshes and sticks
    double sceneTime = 0.0;  ///< normalised scene time of the key-framed values
    bool objectsInBox = false;  ///< the objects follow the DataBox's placement
    double viewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< the objects' placement otherwise
    int objectLights = 1;    ///< the light count the objects' shaders are told
    /// Spheres and solids blend their colour times their alpha onto what is there (under a
    /// subtracting blend equation: off it), whatever their blend type.
    bool shareBlend = false;
    bool sticks = false;     ///< the Stick filters with the particles (drawn once the sprites' depths are)
    SpriteShow sprites = SpriteShow::Own;  ///< how points and billboards show
    /// Points and billboards write their depth right after they are drawn (else the caller
    /// has them write it later; see-through solids have them write it at once all the same).
    bool spriteDepthsNow = true;
};

int GiDrawProgress = 100;
int GiDrawMode = 0;

std::string DrawProgressText(int mode, int progress) {
    if (progress == 100) return std::string();
    static const char* const kLabels[3] = {"Drawing ", "Shadow ", "Drawing LH"};
    const char* label = kLabels[(mode >= 0 && mode <= 2) ? mode : 0];
    return label + std::to_string(progress) + "%";
}

ViewDataTime SplitDataTime(double dataTime) {
    ViewDataTime d;
    if (!(dataTime > 0)) return d;  // negative or NaN: the first frame
    const double whole = std::floor(dataTime);
    d.dataFrame = whole > 2e9 ? 2000000000 : int(whole);
    d.fraction = dataTime - whole;
    return d;
}

ViewScene_cls::ViewScene_cls(TimeCtrl_cls* time, SequenceRenderer_cls* renderer, DrawOptions_cls* options)
    : m_time(time), m_renderer(renderer), m_options(options),
      m_filterOrder([]() { return GpFilterCtrls[0]; }) {
    if (m_renderer)
        for (int s = 0; s < SequenceRenderer_cls::kSequences; ++s) m_renderer->Renderer(s).SetFilter(&m_filterOrder);
}

ViewScene_cls::~ViewScene_cls() {
    Uninstall();
    if (m_renderer)
        for (int s = 0; s < SequenceRenderer_cls::kSequences; ++s) m_renderer->Renderer(s).SetFilter(nullptr);
}

void ViewScene_cls::Install(ViewServices_cls& services) {
    Uninstall();
    services.programDrawer = [this](MainGLCanvas_cls& view, const SceneDrawArgs& args) { Draw(view, args); };
    services.particlesToDraw = [this] { return HasParticles(); };
    m_installed = &services;
}

void ViewScene_cls::Uninstall() {
    if (!m_installed) return;
    m_installed->programDrawer = nullptr;
    m_installed->particlesToDraw = nullptr;
    m_installed = nullptr;
}

bool ViewScene_cls::HasParticles() const {
    DataSequence_cls* seq = GpDataSequenceSet ? GpDataSequenceSet->GetCurrent() : nullptr;
    return seq && m_renderer && seq->GetFrameCount() > 0;
}

LightSRCCtrl_cls* ViewScene_cls::Lights() const { return m_installed ? m_installed->lights : nullptr; }

ViewDataTime ViewScene_cls::CurrentDataTime() const {
    if (!m_time) return SplitDataTime(0.0);
    ViewDataTime now = SplitDataTime(m_time->GetDataTime(-1, -1));
    // Each motion-blur sample draws the data at its own offset within the frame: the data
    // time leaves the offset out, the frame fraction holds it (the frame's readiness asked
    // for the rates towards the next data frame while sampling).
    if (m_time->motionBlur.sampling) {
        now.dataFrame = std::max(0, m_time->GetDataFrame(-1));
        now.fraction = std::clamp(m_time->GetFrameFraction(-1, -1), 0.0, 1.0);
    }
    return now;
}

double GridStepForDistance(double d) {
    if (!(d > 0.001)) return 0.0001;
    double g = 0.001;
    while (g * 10 < d && g < 1e30) g *= 10;
    return g;
}

float PassLineWidth(float lineWidth, int width, bool offScreen) {
    if (!offScreen) return lineWidth / 3;
    return lineWidth * float(width) / 2048.0f;
}

float PassPointScale(int width, int bufferSize, bool offScreen) {
    if (!offScreen || width <= 0 || bufferSize <= 0) return 1.0f;
    return float(width) / float(bufferSize);
}

float PassPointPixel(int width, int pictureSide, bool offScreen) {
    if (!offScreen || width <= 0 || pictureSide <= 0) return 1.0f;
    return float(width) / float(pictureSide);
}

ViewToggles TogglesOf(const MainGLCanvas_cls& view) {
    ViewToggles t;
    t.data = view.settings.showData.value;
    t.grid = view.settings.showGrid.value;
    t.items = view.settings.showItems.value;
    return t;
}

TagList_cls& ViewScene_cls::Tags(int view) {
    const int i = view < 0 ? 0 : view > 4 ? 4 : view;
    if (!m_tags[i]) m_tags[i] = std::make_unique<TagList_cls>();
    return *m_tags[i];
}

namespace {

/// The background: BGColor's constant colour (opaque), tinted by the first Fog filter of the
/// world list at scene time `t`, then every buffer cleared.
void ClearBackground(double t) {
    float c[3] = {0, 0, 0};
    if (GpBGColor) {
        const float* k = GpBGColor->ConstantColor();
        c[0] = k[0], c[1] = k[1], c[2] = k[2];
    }
    glClearColor(c[0], c[1], c[2], 1);
    if (FilterFog_cls* fog = GpFilterCtrls[2] ? GpFilterCtrls[2]->FindFog() : nullptr) SetFogClearColor(*fog, t, c);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
}

/// The enabled BG filters of the world list at scene time `t`, behind everything; a texture
/// that cannot be used is told to `report`.
void DrawBackgrounds(double t, const BGProblemReport& report) {
    if (!GpFilterCtrls[2]) return;
    const std::vector<FilterBG_cls*> bgs = GpFilterCtrls[2]->GetEnabledBGs();
    if (bgs.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_POLYGON_BIT);
    glMatrixMode(GL_MODELVIEW);
    for (FilterBG_cls* bg : bgs) DrawFilterBG(*bg, t, report);
    glPopAttrib();
}

/// GL fog of the first Fog filter of the world list at `t`; none without one.
void ApplyFog(double t) {
    glDisable(GL_FOG);
    if (FilterFog_cls* fog = GpFilterCtrls[2] ? GpFilterCtrls[2]->FindFog() : nullptr) ApplyFilterFog(*fog, t);
}

/// The offsets of the periodic box's three image directions, one row each, for the Copy
/// filter's copies; zero without a periodic boundary.
void PeriodicImageOffsets(float box[3][3]) {
    for (int a = 0; a < 3; ++a) {
        Vec3f e;  // zero
        if (GpPeriodicBoundary) GpPeriodicBoundary->GetImageOffset(e, a);
        box[a][0] = e.x, box[a][1] = e.y, box[a][2] = e.z;
    }
}

/// The colour "Show Shadow" shows the shadow volumes in (unlit, not blended).
constexpr float kShownVolumeColour[4] = {1, 0.5f, 0.5f, 0.2f};

/// Stencil, depth and face state of a shadow-volume pass: the volumes count into the stencil
/// buffer without writing depth, and with `hideColour` without writing colour either (else
/// the volumes themselves show).
void BeginShadowVolumes(bool hideColour) {
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    if (hideColour) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    GiDrawMode = 1;
}

/// After the volumes of a shadow pass: colour and depth written again, faces no longer
/// culled, the stencil no longer written and tested to pass where it is above 0 (in shadow).
void EndShadowVolumes() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glStencilMask(0);
    glStencilFunc(GL_LESS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

/// Paints the places the stencil test passes transparent black: a light's picture adds
/// nothing there. Fixed pipeline; the matrices come back as they were.
void ClearStencilledToNothing() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(0, 0, 0, 0);
    glRectf(0, 0, 1, 1);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

/// True when every particle drawn with `attribs` writes its depth wherever it shows: spheres
/// do, and points drawn by the first set alone unless they add up; billboards never do, nor
/// points drawn by each type's own set. Drawn by type, every type's kind counts.
bool ParticlesWriteDepth(ParticleAttrib_cls* const* attribs) {
    const ParticleAttrib_cls& first = *attribs[0];
    if (!first.drawOptions || first.drawOptions->Classify() == 0)
        return first.drawType.value >= 2 || (first.drawType.value == 0 && first.blendType.value != 1);
    for (int t = 0; t < 4; ++t)
        if (attribs[t]->drawType.value < 2) return false;
    return true;
}

/// True when a sphere drawn with `attribs` may let what lies behind it show or add to it:
/// its blend type, alpha or materials allow it, or `weighted` (the visibility filters weight
/// the particles' alphas).
bool SpheresMayBlend(ParticleAttrib_cls* const* attribs, bool weighted) {
    const ParticleAttrib_cls& first = *attribs[0];
    const int sets = first.drawOptions && first.drawOptions->Classify() != 0 ? 4 : 1;
    for (int t = 0; t < sets; ++t) {
        const ParticleAttrib_cls& a = *attribs[t];
        if (a.drawType.value != 2) continue;
        if (weighted || a.blendType.value == 1 || a.alphaType.value != 0 || a.alphaFactro.value < 1.0f) return true;
        for (const ColorCurve_cls* r : {a.ambient.get(), a.diffuse.get(), a.specular.get()})
            if (r->UsesCurve() || r->ConstantColor()[3] < 1.0f) return true;
    }
    return false;
}

/// Draws the Grid filters of the object list, and the ground grid of step `gridStep` unless
/// it is 0, for a picture of one light added over the whole: they hide what lies behind
/// them and add nothing (the whole shows them already).
void DrawGridsHidingOnly(double t, const GLCamera_cls& camera, SceneLists_cls& lists, double gridStep) {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (GpFilterCtrls[1]) DrawFilterGrids(*GpFilterCtrls[1], t, camera, nullptr, lists);
    if (gridStep > 0) DrawFloorGrid(lists, gridStep, 3);
    glPopAttrib();
}

}  // namespace

void ViewScene_cls::Draw(MainGLCanvas_cls& view, const SceneDrawArgs& args) {
    // Every pass below draws in the view's context, with that context's lists. The particle
    // renderer's progress refreshes the status line, which makes the toolkit paint what is
    // pending, other views too: a draw may run inside this one, and puts back what it found.
    struct ListsScope {
        SceneLists_cls*& slot;
        SceneLists_cls* outer;
        ~ListsScope() { slot = outer; }
    } listsScope{m_lists, m_lists};
    m_lists = &view.Shared().Lists();
    const ViewToggles show = m_toggles ? m_toggles(view) : TogglesOf(view);
    const GLCamera_cls& camera = *args.camera;
    // The pivot distance sizes the grid and the pivot marker.
    const double d = camera.PivotDistance();
    const double g = GridStepForDistance(d);
    TagList_cls& tags = Tags(args.view);
    if (args.subView == 0) tags.Clear();

    const double sceneTime = args.time;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    ClearBackground(sceneTime);
    DrawBackgrounds(sceneTime, m_reportBackgroundError);
    // The scene's lights take over once they exist; before, one default light shows the
    // particles' colours.
    LightSRCCtrl_cls* lights = Lights();
    const int k = ShadowLightCount(args);
    if (lights) {
        lights->UpdateTransforms(args.time);
        // With several shadow-casting lights the picture starts with the lights that cast
        // none; each caster adds its light outside its own shadows afterwards.
        if (k < 2) ApplyGLLights(*lights, args.time);
        else ApplyGLLightsForShadow(*lights, args.time, 0);
    } else {
        SetDefaultLights(camera);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    const float lineWidth = PassLineWidth(GoRenderConfig.lineWidth.value, args.width, args.offScreen);
    m_pointScale = PassPointScale(args.width, view.BufferSize(0), args.offScreen);
    // A point's least size is kept in pixels of the picture shown: the window, or the frame
    // of an image sequence (its output size is the projection's fit size then). A fisheye or
    // panorama sub-view is drawn at one size for both, and keeps its least size in its own.
    const int pictureSide = args.projection && view.cameras.GeometryMode() == 0
                                ? std::max(args.projection->fitWidth, args.projection->fitHeight)
                                : 0;
    m_pointPixel = PassPointPixel(args.width, pictureSide, args.offScreen);
    if (m_renderer)
        for (int s = 0; s < SequenceRenderer_cls::kSequences; ++s)
            m_renderer->Renderer(s).SetPointScale(m_pointScale, m_pointPixel);
    glLineWidth(lineWidth);
    DataPass(view, args, show, k);
    glLineWidth(lineWidth);
    ItemsPass(view, args, show, d, g, tags);
    // Labels last, over everything, at the size of the target drawn into.
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    ProjectTags(tags);
    const int viewport[4] = {0, 0, args.width, args.height};
    DrawTags(tags, viewport);
    glPopAttrib();
    if (k > 1 && show.data) ShadowLightPasses(view, args, show.grid ? g : 0.0);
    if (!args.offScreen) DirectModeWarnings(view);
}

void ViewScene_cls::ShadowLightPasses(MainGLCanvas_cls& view, const SceneDrawArgs& args, double gridStep) {
    LightSRCCtrl_cls* lights = Lights();
    DataSequence_cls* seq = GpDataSequenceSet ? GpDataSequenceSet->GetCurrent() : nullptr;
    FBOPool_cls* pool = view.Shared().Pool();
    FBO_cls* target = pool ? pool->Slot(args.subView) : nullptr;
    if (!lights || !seq || !m_renderer || seq->GetFrameCount() <= 0 || !target) return;
    const int w = args.width, h = args.height;
    if (!m_lightBuffer) m_lightBuffer = std::make_unique<FBO_cls>(w, h);
    m_lightBuffer->SetSize(w, h);
    // No alpha: each light's picture adds its colours whole, also where translucent particles
    // or nothing at all stand.
    m_lightBuffer->Allocate(false);
    if (!m_lightBuffer->Created()) return;
    // The sub-view's buffer is resumed after each light's buffer without being cleared.
    target->clearAll = false;
    for (int i = 0; i < lights->LightNumber() && i < LightSRCCtrl_cls::kLights; ++i) {
        if (!lights->Light(i).castShadow.value) continue;
        m_lightBuffer->Bind(true);
        // Each light's pass leaves its stencil and light state behind: the picture it is
        // added to (and the next light) start from the state before it.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        ShadowLightPass(*seq, args, i, gridStep);
        glPopAttrib();
        m_lightBuffer->Unbind();
        // Light i's part of the picture is added over it.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        PushOrtho2D(w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        m_lightBuffer->BindTexture();
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(0, 0);
        glTexCoord2f(1, 0), glVertex2f(float(w), 0);
        glTexCoord2f(1, 1), glVertex2f(float(w), float(h));
        glTexCoord2f(0, 1), glVertex2f(0, float(h));
        glEnd();
        PopOrtho2D();
        glPopAttrib();
    }
}

void ViewScene_cls::ShadowLightPass(DataSequence_cls& seq, const SceneDrawArgs& args, int i, double gridStep) {
    LightSRCCtrl_cls* lights = Lights();
    const ViewDataTime now = CurrentDataTime();
    double t0 = 0, dt = 0;
    seq.GetFrameTimes(t0, dt, now.dataFrame, now.fraction);
    FilterDataBoxData_cls* box = GpFilterCtrls[2] ? GpFilterCtrls[2]->GetEnabledDataBoxData() : nullptr;
    PassScene scene;
    scene.seq = &seq;
    scene.camera = args.camera;
    scene.dataTime = t0 + dt;
    scene.dataFrame = now.dataFrame;
    scene.sceneTime = m_time ? m_time->GetNormalizedTime(-1, -1) : 0.0;
    scene.objectsInBox = box && box->influence.value == 1;
    FrameDrawRequest& request = scene.request;
    request.frame = now.dataFrame;
    request.dt = dt;
    request.lightCount = 1;
    request.subView = std::max(1, args.subView);  // the particles of the main pass
    float position[4], angles[2];
    lights->GetLightVectors(args.time, position, angles, i, true, box);
    double away[3];
    ShadowVolume_cls::DirectionForAngles(angles[0], angles[1], away);
    for (int a = 0; a < 3; ++a) request.lightDirection[a] = float(away[a]);
    request.shadow[0] = angles[0];
    request.shadow[1] = angles[1];
    // Light i alone (the view matrix is loaded: the lights stand in the world); the
    // picture below holds the ambient light already.
    ApplyOneGLLight(*lights, i, args.time);
    const float none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMatrixMode(GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, scene.viewMatrix);
    // The grids and the objects stand in front of what they hide in this light's picture
    // too; no light shades the grids, nor the points and billboards: they add nothing to it.
    auto drawGrids = [&]() { DrawGridsHidingOnly(args.time, *args.camera, *m_lists, gridStep); };
    scene.sprites = SpriteShow::Dark;
    scene.spriteDepthsNow = false;
    auto placeData = [&]() {
        glPushMatrix();
        if (box) {
            box->UpdateTransform(scene.sceneTime);
            ApplySceneObjTransformGL(*box);
        }
    };
    ApplyFog(args.time);
    glEnable(GL_DEPTH_TEST);
    drawGrids();
    glEnable(GL_LIGHTING);
    placeData();
    // The sticks hide what lies behind them in this light's picture; cylinders are lit by
    // it as the solids are (and lose it in its shadows), lines add nothing (no light shades
    // them).
    DrawCopySticks(scene, true);
    DrawParticlesAndSolids(scene);
    glPopMatrix();
    // Its shadow volumes, then the shadowed places cleared: this light adds nothing there.
    placeData();
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    BeginShadowVolumes(m_options->Shadow() == 1);
    glColor4fv(kShownVolumeColour);
    FrameDrawRequest volumes = request;
    volumes.flag = true;
    volumes.lightCount = 0;
    DrawCopies(seq, volumes, *args.camera, scene.dataTime);
    EndShadowVolumes();
    // Clearing, not a dark redraw: a redraw would blend a second time over what blends
    // (translucent spheres and solids), and the shaders and the fixed pipeline light it each
    // their own way. The stencil was counted where the nearest surface stands, and no light
    // shades the points and billboards (drawn dark here): clearing is what the light adds.
    if (GpShaderProgram) GpShaderProgram->Stop();
    ClearStencilledToNothing();
    glPopMatrix();
    GiDrawMode = 0;
}

void ViewScene_cls::DirectModeWarnings(MainGLCanvas_cls& view) const {
    if (m_options && m_options->Shadow() != 0)
        view.message += "Direct Display Mode does not support shadow volume.\n";
    if (m_exposure && !m_exposure->IsNeutral()) view.message += "Direct Display Mode does not support exposure.\n";
}

void ViewScene_cls::SetDefaultLights(const GLCamera_cls& camera) const {
    // Until the scene's own lights are applied, one white light shines from behind the
    // viewer, so lit spheres show their colours. Set with the view matrix loaded: the
    // direction is in model space.
    const double* d = camera.frame.direction;
    const GLfloat position[4] = {GLfloat(-d[0]), GLfloat(-d[1]), GLfloat(-d[2]), 0.0f};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
    for (GLenum l = GL_LIGHT1; l <= GL_LIGHT7; ++l) glDisable(l);
}

int ViewScene_cls::ShadowLightCount(const SceneDrawArgs& args) const {
    // Shadow volumes need the stencil of the off-screen buffers: the window draws none.
    LightSRCCtrl_cls* lights = Lights();
    if (!args.offScreen || !m_options || m_options->Shadow() == 0 || !lights) return 0;
    return lights->CountShadowLights();
}

void ViewScene_cls::DataPass(MainGLCanvas_cls&, const SceneDrawArgs& args, const ViewToggles& show, int k) {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    GiDrawMode = 0;
    ApplyFog(args.time);
    DataSequence_cls* seq = GpDataSequenceSet ? GpDataSequenceSet->GetCurrent() : nullptr;
    const bool particles = show.data && HasParticles();
    const ViewDataTime now = CurrentDataTime();
    double t0 = 0, dt = 0;
    if (particles) seq->GetFrameTimes(t0, dt, now.dataFrame, now.fraction);
    PassScene scene;
    scene.seq = particles ? seq : nullptr;
    scene.camera = args.camera;
    scene.dataTime = t0 + dt;
    scene.dataFrame = now.dataFrame;
    scene.sticks = true;
    FrameDrawRequest& request = scene.request;
    request.frame = now.dataFrame;
    request.dt = dt;
    LightSRCCtrl_cls* lights = Lights();
    request.lightCount = lights ? lights->LightNumber() : 1;
    // The solids' shaders are told every light, as the particles' are.
    scene.objectLights = request.lightCount;
    request.subView = args.subView;
    // The filters weight, place and repeat the data at the displayed time (scene time for
    // key-framed values, data time for the copies' shear).
    const double sceneTime = m_time ? m_time->GetNormalizedTime(-1, -1) : 0.0;
    scene.sceneTime = sceneTime;
    if (particles) {
        m_renderer->SetEye(seq->index, args.camera->pose.position, args.camera->frame.direction);
        m_renderer->Renderer(seq->index).SetFilterTime(sceneTime);
    }
    FilterCtrl_cls* world = GpFilterCtrls[2];
    // An enabled DataBox places the particles: they are drawn in its frame, and the depth
    // sort sees the eye in that frame too.
    FilterDataBoxData_cls* box = world ? world->GetEnabledDataBoxData() : nullptr;
    if (lights) {
        // The shadows fall away from the first shadow-casting light, in the data's frame.
        float position[4], angles[2];
        lights->GetLightVectors(args.time, position, angles, lights->GetShadowLightIndex(), true, box);
        double away[3];
        ShadowVolume_cls::DirectionForAngles(angles[0], angles[1], away);
        for (int a = 0; a < 3; ++a) request.lightDirection[a] = float(away[a]);
        request.shadow[0] = angles[0];
        request.shadow[1] = angles[1];
    }
    SetSortTransform(box, sceneTime);
    glMatrixMode(GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, scene.viewMatrix);
    glPushMatrix();
    if (box) {
        box->UpdateTransform(sceneTime);
        ApplySceneObjTransformGL(*box);
    }
    // Objects follow the DataBox only when its influence is "All".
    const bool objectsInBox = box && box->influence.value == 1;
    scene.objectsInBox = objectsInBox;
    // The filter objects are drawn whatever ShowData says (it hides the particles only),
    // before the shadow volumes: they stand in the depth buffer the volumes are counted
    // against, and the shadows fall on them.
    // With several shadow-casting lights this picture holds the light of those that cast
    // none, all of it, and each caster adds its own light outside its shadows afterwards
    // (ShadowLightPasses): there is no shadowed side to draw here. With one, its shadows are
    // cast here.
    const bool castHere = particles && k == 1;
    // With shadows, points and billboards write their depth once the shadows are cast, so
    // that what lies behind them takes its shadows too; then, and without shadows at once,
    // what is drawn after them (the grids, the scene items) stays behind them. A redraw of
    // the shadowed places by shares needs them in the depth buffer before the volumes:
    // what they stand in front of is not drawn again under them (they keep their colour,
    // no light shades them), and keeps its lit colour there.
    scene.spriteDepthsNow = !castHere || RedrawsByShares(scene);
    bool sticksDrawn = false;
    const bool spriteDepths = DrawParticlesAndSolids(scene, &sticksDrawn);
    if (castHere) {
        // The shadowed side's lights stay with the shadow pass: the sticks after it are lit
        // as in the rest of the picture.
        glPushAttrib(GL_LIGHTING_BIT);
        ShadowVolumePass(scene, args.time, spriteDepths);
        glPopAttrib();
        if (!spriteDepths) DrawSpriteDepths(scene);
        if (!sticksDrawn) DrawCopySticks(scene);
    }
    if (show.items && objectsInBox && GpFilterCtrls[1]) DrawFilterRegions(*GpFilterCtrls[1], sceneTime);
    // The Boolean regions are in the data's own coordinates. The regions are scene items:
    // shown with the view's items (toggle I), as the lights and paths are.
    if (show.items && GpFilterCtrls[0]) {
        DrawFilterRegions(*GpFilterCtrls[0], sceneTime);
        DrawSelectedFilterGizmo(*GpFilterCtrls[0], sceneTime);
    }
    glPopMatrix();
    SetSortTransform(nullptr, sceneTime);
    if (show.items && world) {
        DrawFilterRegions(*world, sceneTime);
        DrawSelectedFilterGizmo(*world, sceneTime);
    }
    if (show.items && !objectsInBox && GpFilterCtrls[1]) DrawFilterRegions(*GpFilterCtrls[1], sceneTime);
}

bool ViewScene_cls::DrawParticlesAndSolids(const PassScene& s, bool* sticksDrawn) {
    // Points and billboards write no depth, so that translucent particles blend in any
    // order: the opaque solids go into the depth buffer first and hide what lies behind
    // them. The see-through solids are blended over the particles afterwards, once the
    // particles' depths are written, so that those in front of them stay in front.
    FilterCtrl_cls* objects = GpFilterCtrls[1];
    const bool seeThrough = objects && HasSeeThroughObject(*objects);
    DrawObjectsPlaced(s, seeThrough ? ObjectOpacity::Opaque : ObjectOpacity::Any);
    if (s.seq) {
        ParticleRenderer_cls& renderer = m_renderer->Renderer(s.seq->index);
        renderer.SetSpriteShow(s.sprites);
        renderer.SetShareBlend(s.shareBlend);
        DrawCopies(*s.seq, s.request, *s.camera, s.dataTime);
        renderer.SetShareBlend(false);
        renderer.SetSpriteShow(SpriteShow::Own);
    }
    // A redraw that leaves the sprites out finds their depths written.
    const bool depthsNow = seeThrough || s.spriteDepthsNow;
    const bool depths = s.sprites != SpriteShow::None && depthsNow && DrawSpriteDepths(s);
    // The sticks go behind the points and billboards that stand in front of them, so they
    // follow the sprites' depths: now, or after the caller has written them.
    const bool sticks = s.sticks && s.seq && depthsNow;
    if (sticks) DrawCopySticks(s);
    if (sticksDrawn) *sticksDrawn = sticks;
    if (seeThrough) DrawObjectsPlaced(s, ObjectOpacity::SeeThrough);
    return depths;
}

bool ViewScene_cls::DrawSpriteDepths(const PassScene& s) {
    if (!s.seq || ParticlesWriteDepth(m_renderer->Attribs(s.seq->index))) return false;
    // Where a particle shows a tenth of its colour or more it hides what is drawn behind it
    // later; its fainter fringe lets that show.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    ParticleRenderer_cls& renderer = m_renderer->Renderer(s.seq->index);
    renderer.SetDepthPass(true);
    FrameDrawRequest depths = s.request;
    depths.subView = std::max(1, s.request.subView);  // the particles just drawn
    DrawCopies(*s.seq, depths, *s.camera, s.dataTime);
    renderer.SetDepthPass(false);
    glPopAttrib();
    return true;
}

void ViewScene_cls::DrawObjectsPlaced(const PassScene& s, ObjectOpacity opacity) {
    if (!s.objectsInBox) {
        glPushMatrix();
        glLoadMatrixd(s.viewMatrix);
    }
    DrawObjectPasses(*s.camera, s.dataTime, s.sceneTime, s.dataFrame, s.objectLights, opacity, s.shareBlend);
    if (!s.objectsInBox) glPopMatrix();
}

void ViewScene_cls::DrawObjectPasses(const GLCamera_cls& camera, double dataTime, double sceneTime, int dataFrame,
                                     int lightCount, ObjectOpacity opacity, bool shareBlend) {
    FilterCtrl_cls* objects = GpFilterCtrls[1];
    if (!objects || !objects->HasEnabledObjectOrGrid()) return;
    ObjectDrawContext c;
    c.dataFrame = dataFrame;
    c.time = sceneTime;
    c.shaderArg = lightCount;
    c.opacity = opacity;
    c.shareBlend = shareBlend;
    c.useShader = [](unsigned type, int lights) {
        if (GpShaderProgram) GpShaderProgram->Use(int(type), lights);
    };
    c.stopShader = []() {
        if (GpShaderProgram) GpShaderProgram->Stop();
    };
    c.drawCube = [lists = m_lists]() { DrawCubeList(*lists); };
    c.drawSphere = []() {
        if (GpIcoSphere) CallIcoSphereTextured(*GpIcoSphere, 3);
    };
    if (m_reportMeshError) c.reportError = m_reportMeshError;
    // The particle passes may leave depth writes off (classified drawing and billboards
    // do): the solids must write depth, or their far faces and the grid show through them
    // and the shadow volumes find nothing to fall on. The caller's depth state comes back.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The solids are lit surfaces, also on the fixed pipeline, whatever the particles drawn
    // before them left (they turn the lighting off): unlit, a solid would show its full
    // diffuse colour, in its shadows too.
    glEnable(GL_LIGHTING);
    // Meshes once per periodic copy inside its translation, then the solids once.
    c.pass = 1;
    FilterCopy_cls* copy = GpFilterCtrls[2] ? GpFilterCtrls[2]->FindCopy() : nullptr;
    if (copy) {
        float box[3][3];
        PeriodicImageOffsets(box);
        for (const CopyOrderEntry_cls& entry : copy->SortCopies(camera.frame.direction, dataTime, box)) {
            const std::vector<float> shift = copy->GetCopyOffset(entry.copy, dataTime, box);
            glPushMatrix();
            if (shift.size() == 3) glTranslatef(shift[0], shift[1], shift[2]);
            DrawFilterObjects(*objects, c);
            glPopMatrix();
        }
    } else {
        DrawFilterObjects(*objects, c);
    }
    c.pass = 0;
    DrawFilterObjects(*objects, c);
    glPopAttrib();
}

void ViewScene_cls::ShadowVolumePass(const PassScene& s, double lightTime, bool spriteDepths) {
    // The volumes count into the stencil buffer; the Grid filters, the filter objects and
    // the particles are then drawn again where the count is above 0, lit as the shadowed
    // side sees the lights: the particles' shadows fall on all of them.
    // "Show Shadow" shows the volumes over the picture once it is shaded (below).
    glClear(GL_STENCIL_BUFFER_BIT);
    BeginShadowVolumes(true);
    FrameDrawRequest volumes = s.request;
    volumes.flag = true;
    volumes.subView = std::max(1, s.request.subView);  // the particles just drawn
    DrawCopies(*s.seq, volumes, *s.camera, s.dataTime);
    EndShadowVolumes();
    // The same particles again at the same depths: they pass where they were seen, and
    // whatever stands in front of them (filter objects) keeps its place.
    GLint depthFunc = GL_LEQUAL;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthFunc(GL_LEQUAL);
    GiDrawMode = 2;
    LightSRCCtrl_cls* lights = Lights();
    // The lights stand in the world: set under the view matrix, not the data's placement.
    auto applyLights = [&](bool shadowSide) {
        glPushMatrix();
        glLoadMatrixd(s.viewMatrix);
        if (lights && shadowSide) ApplyGLLightsForShadow(*lights, lightTime, 1);
        else if (lights) ApplyGLLights(*lights, lightTime);
        glPopMatrix();
    };
    if (GpFilterCtrls[1]) {
        // The grids stand in the world. Labels are drawn once, by the items pass.
        glPushMatrix();
        glLoadMatrixd(s.viewMatrix);
        glDisable(GL_LIGHTING);
        DrawFilterGrids(*GpFilterCtrls[1], lightTime, *s.camera, nullptr, *m_lists);
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);
    PassScene lit = s;
    lit.request.subView = std::max(1, s.request.subView);
    lit.sticks = false;
    // No light shades points and billboards: standing in the depth buffer, they keep their
    // place and colour; else they are drawn again over what the redraw put behind them.
    lit.sprites = spriteDepths ? SpriteShow::None : s.sprites;
    lit.spriteDepthsNow = false;
    // A surface that blends holds its lit colour over what lies behind it: drawn over again
    // it would count twice (brighter, and with the volumes' ragged edge on a sphere's own
    // shadowed side). Its share under the lit side's lights comes off, and its share under
    // the shadowed side's goes on. This needs the points and billboards in the depth buffer
    // (they keep their colour: no light shades them); the data pass writes their depths
    // before the volumes then.
    const bool byShares =
        RedrawsByShares(s) && (spriteDepths || ParticlesWriteDepth(m_renderer->Attribs(s.seq->index)));
    if (byShares) {
        lit.sprites = SpriteShow::None;
        lit.shareBlend = true;
        applyLights(false);
        gl::BlendEquationEXT(GL_FUNC_REVERSE_SUBTRACT);
        DrawParticlesAndSolids(lit);
        gl::BlendEquationEXT(GL_FUNC_ADD);
    }
    applyLights(true);
    DrawParticlesAndSolids(lit);
    glDepthFunc(GLenum(depthFunc));
    if (m_options->Shadow() == 2) {
        // The volumes shown where they pass in front of what is lit; the shadowed places
        // show what stands in them, shaded.
        if (GpShaderProgram) GpShaderProgram->Stop();
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        BeginShadowVolumes(false);
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor4fv(kShownVolumeColour);
        DrawCopies(*s.seq, volumes, *s.camera, s.dataTime);
        EndShadowVolumes();
        glPopAttrib();
    }
    GiDrawMode = 0;
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
}

bool ViewScene_cls::RedrawsByShares(const PassScene& s) const {
    if (!s.seq || !m_renderer || !gl::BlendEquationEXT) return false;
    FilterCtrl_cls* objects = GpFilterCtrls[1];
    return SpheresMayBlend(m_renderer->Attribs(s.seq->index), m_filterOrder.HasBorderBoolean()) ||
           (objects && HasSeeThroughObject(*objects));
}

void ViewScene_cls::DrawSelectedFilterGizmo(FilterCtrl_cls& list, double sceneTime) {
    for (int i = 0; i < list.Count(); ++i) {
        FilterBase_cls* f = list.GetNode(i);
        FilterData_cls* d = f->GetData();
        if (!d->selected || !d->translate) continue;
        if (f->Kind() != FILTER_BOOLEAN && f->Kind() != FILTER_DATABOX) continue;
        if ((d->group && !d->group->visible) || (f->Kind() == FILTER_DATABOX && !d->filterValid.value)) continue;
        // The gizmo stands at the region's centre (Translate at the shown time).
        const std::vector<double> T = d->translate->GetValues(sceneTime, -1);
        for (int k = 0; k < 3 && k < int(T.size()); ++k) d->transform.pose.position[k] = T[k];
        DrawSceneObjGizmo(*d);
    }
}

void ViewScene_cls::DrawSticks(int mask, int dataFrame, bool litOnly) {
    FilterCtrl_cls* list = GpFilterCtrls[1];
    if (!list) return;
    const std::vector<FilterStick_cls*> sticks = list->GetEnabledSticks();
    if (sticks.empty()) return;
    // The drawn frame in its draw order (the particles just drawn).
    StickFrame_cls frame;
    if (GpSnap) {
        frame.positions = GpSnap->positions;
        frame.types = GpSnap->type;
        frame.count = GpSnap->allocated ? GpSnap->count : 0;
        frame.time = GpSnap->time;
        frame.source = GpSnap->SourceGeneration();
        frame.stride = GpSnap->stride;
        frame.SetOrder(GpDrawOrder, GpDrawOrder ? size_t(std::max(0, GiDrawOrderCount)) : 0);
    }
    StickBox_cls box;
    if (GpPeriodicBoundary)
        for (int m = 0; m < 3; ++m) {
            for (int c = 0; c < 3; ++c) box.base[m][c] = GpPeriodicBoundary->baseVector[m].values[c];
            box.size[m] = GpPeriodicBoundary->periodicSize.values[m];
        }
    if (GpShaderProgram) GpShaderProgram->Stop();
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT |
                 GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    for (FilterStick_cls* s : sticks) {
        const bool hideOnly = litOnly && s->Data()->stickType.value != 1;
        if (hideOnly) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawFilterStick(*s, GpSnap ? &frame : nullptr, box, mask, dataFrame);
        if (hideOnly) glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    }
    glPopAttrib();
}

void ViewScene_cls::DrawCopies(DataSequence_cls& seq, const FrameDrawRequest& request, const GLCamera_cls& camera,
                               double dataTime) {
    FilterCopy_cls* copy = GpFilterCtrls[2] ? GpFilterCtrls[2]->FindCopy() : nullptr;
    if (!copy) {
        seq.DrawFrame(request);
        return;
    }
    float box[3][3];
    PeriodicImageOffsets(box);
    const std::vector<CopyOrderEntry_cls> order = copy->SortCopies(camera.frame.direction, dataTime, box);
    for (size_t i = 0; i < order.size(); ++i) {
        const std::vector<float> shift = copy->GetCopyOffset(order[i].copy, dataTime, box);
        glPushMatrix();
        if (shift.size() == 3) glTranslatef(shift[0], shift[1], shift[2]);
        FrameDrawRequest r = request;
        // Every copy shows the same particles: the draw order of the first one is kept.
        if (i > 0) r.subView = std::max(1, request.subView);
        seq.DrawFrame(r);
        glPopMatrix();
    }
}

void ViewScene_cls::DrawCopySticks(const PassScene& s, bool litOnly) {
    FilterCopy_cls* copy = GpFilterCtrls[2] ? GpFilterCtrls[2]->FindCopy() : nullptr;
    if (!copy) {
        DrawSticks(0, s.dataFrame, litOnly);
        return;
    }
    float box[3][3];
    PeriodicImageOffsets(box);
    for (const CopyOrderEntry_cls& entry : copy->SortCopies(s.camera->frame.direction, s.dataTime, box)) {
        const std::vector<float> shift = copy->GetCopyOffset(entry.copy, s.dataTime, box);
        glPushMatrix();
        if (shift.size() == 3) glTranslatef(shift[0], shift[1], shift[2]);
        DrawSticks(copy->GetNeighbourMask(entry.copy), s.dataFrame, litOnly);
        glPopMatrix();
    }
}

void ViewScene_cls::ItemsPass(const MainGLCanvas_cls& view, const SceneDrawArgs& args, const ViewToggles& show, double d,
                             double g, TagList_cls& tags) {
    glPointSize(ScaledPointSize(6, m_pointScale, m_pointPixel));
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    if (show.grid) {
        glColor4f(0.3f, 0.3f, 0.3f, 1);
        DrawFloorGrid(*m_lists, g, 3);
    }
    if (show.items) DrawPathItems(view, false, args.time, d);
    // The light symbols, each under its pick name.
    if (LightSRCCtrl_cls* lights = Lights(); show.items && lights) DrawLightsGL(*lights, false);
    // The Grid filters of the object list, with their labels, whatever ShowItems says:
    // they belong to the picture, not to the editing aids.
    if (GpFilterCtrls[1]) DrawFilterGrids(*GpFilterCtrls[1], args.time, *args.camera, &tags, *m_lists);
    // The pivot marker: a small cross at the pivot, sized by the pivot distance, over
    // whatever stands in front of the pivot.
    if (show.items) {
        glDisable(GL_DEPTH_TEST);
        const double* p = args.camera->pivot;
        glColor4f(0.2f, 1, 1, 1);
        glPushMatrix();
        glTranslated(p[0], p[1], p[2]);
        const double k = d * 0.02;
        glScaled(k, k, k);
        DrawCameraSymbol(*m_lists, 2, 1.0, 0.0);
        glPopMatrix();
    }
}
