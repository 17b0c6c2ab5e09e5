// Camera choice, axis views, camera path following and camera keys of a view.
#include "view/ViewCameras.h"

#include "common/CommandHistory.h"
#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "timeline/ParamGroup.h"

GLCameraPose_cls GoPivotPose;
GLCameraPose_cls GoAxisPivotPose;


namespace {

bool IsAxisChoice(int c) { return c >= CAMERA_AXIS_FIRST && c <= CAMERA_AXIS_LAST; }

bool IsPlanar(int g) { return g == GEOMETRY_PERSPECTIVE || g == GEOMETRY_ORTHOGRAPHIC; }

}  // namespace

ViewCameras_cls::ViewCameras_cls(ViewSettings_cls& s) : settings(s) { Reset(); }

void ViewCameras_cls::Reset() {
    const double second[3] = {0, 0, 0};
    const double dir[3] = {1.12, 0.8, -0.56};
    const double up[3] = {0, 0, 1};
    drawn.pose = GLCameraPose_cls(-3.92, -2.8, 1.96, second);
    drawn.frame.SetDirUp(dir, up);
    const double origin[3] = {0, 0, 0};
    drawn.SetPivot(origin);
    free = drawn;
    path = drawn;
}

bool ViewCameras_cls::IsAxisView() const { return IsAxisChoice(Choice()); }

GLCamera_cls* ViewCameras_cls::Active() {
    const int c = Choice();
    if (IsAxisChoice(c)) return &axis;
    if (c == CAMERA_PATH) return &path;
    return &free;
}

GLCameraPose_cls& ViewCameras_cls::PivotPose() const {
    return IsAxisView() ? GoAxisPivotPose : GoPivotPose;
}

// A choice below 0 or above the view's MaxChoice becomes the free camera (0). Dropping the
// followed path makes Path() fall back to the scene's path from here on. For example, picking axis
// choice 3 with a perspective GLGeometry switches it to orthographic, and picking 0 from
// orthographic switches it back to perspective.
void ViewCameras_cls::SetChoice(int choice) {
    if (choice < 0 || choice > settings.MaxChoice()) choice = CAMERA_FREE;
    settings.displayMode.value = choice;
    followedPath = nullptr;
    if (IsPlanar(settings.geometry.value))
        settings.geometry.value = IsAxisChoice(choice) ? GEOMETRY_ORTHOGRAPHIC : GEOMETRY_PERSPECTIVE;
}

// The anchor is brought to time t even when there is no camera path. Without a path the function
// returns before touching the path camera, which keeps its old placement while the choice is
// already 7.
void ViewCameras_cls::LinkToCameraPath(double t) {
    settings.displayMode.value = CAMERA_PATH;
    if (IsPlanar(settings.geometry.value)) settings.geometry.value = GEOMETRY_PERSPECTIVE;
    followedPath = ScenePath();
    followedAnchor = SceneAnchor();
    if (followedPath) followedPath->UpdateTransform(t);
    if (followedAnchor) followedAnchor->UpdateTransform(t);
    if (!followedPath) return;
    path = followedPath->transform;
    // The previous roll, pitch and yaw are set to the freshly computed angles, so the record keeps
    // no angles from before the link.
    path.frame.UpdateAngles(false);
    path.frame.prevRoll = path.frame.roll;
    path.frame.prevPitch = path.frame.pitch;
    path.frame.prevYaw = path.frame.yaw;
}

// Any choice other than 7 or 8 returns at once. Under choice 8 `keepView` copies the drawn camera,
// which holds view 0's camera. The followed anchor is not cleared, so Anchor() still returns it
// afterwards.
void ViewCameras_cls::Unlink(bool keepView) {
    const int c = Choice();
    if (c != CAMERA_PATH && c != CAMERA_COPY_VIEW0) return;
    if (keepView) free = c == CAMERA_PATH ? path : drawn;
    settings.displayMode.value = CAMERA_FREE;
    if (IsPlanar(settings.geometry.value)) settings.geometry.value = GEOMETRY_PERSPECTIVE;
    followedPath = nullptr;
}

// Fisheye and panorama also become perspective, because only a perspective value turns
// orthographic.
void ViewCameras_cls::TogglePerspective() {
    settings.geometry.value =
        settings.geometry.value == GEOMETRY_PERSPECTIVE ? GEOMETRY_ORTHOGRAPHIC : GEOMETRY_PERSPECTIVE;
}

CameraPath_cls* ViewCameras_cls::Path() const { return followedPath ? followedPath : ScenePath(); }

AnchorPath_cls* ViewCameras_cls::Anchor() const {
    return followedAnchor ? followedAnchor : SceneAnchor();
}

// Only the returned copy is pitched: `drawn` itself keeps the unrotated frame.
GLCamera_cls ViewCameras_cls::SceneCamera() const {
    GLCamera_cls c(drawn);
    const int choice = Choice();
    if (IsFisheye() && (choice == CAMERA_PATH || choice == CAMERA_COPY_VIEW0))
        if (const CameraPath_cls* p = Path()) c.frame.Rotate(0, p->fishEyeOffset.value, 0);
    return c;
}

// Choice 7 without any path counts as perspective. In an axis view, a fisheye or panorama
// GLGeometry still in the settings reads as orthographic.
int ViewCameras_cls::EffectiveGeometry() const {
    const int c = Choice();
    if (c == CAMERA_PATH) {
        const CameraPath_cls* p = Path();
        return p ? p->geometry.value : GEOMETRY_PERSPECTIVE;
    }
    const int g = settings.geometry.value;
    if (IsAxisChoice(c)) return IsPlanar(g) ? g : GEOMETRY_ORTHOGRAPHIC;
    return g;
}

// Outside the axis views only an orthographic GLGeometry gives false, so fisheye and panorama
// count as perspective here.
bool ViewCameras_cls::Perspective() const {
    if (IsAxisView()) return EffectiveGeometry() == GEOMETRY_PERSPECTIVE;
    return !IsOrthographic();
}

int ViewCameras_cls::GeometryMode() const {
    const int g = EffectiveGeometry();
    return g == GEOMETRY_FISHEYE ? 1 : g == GEOMETRY_PANORAMA ? 2 : 0;
}

// Under choice 7 without a path, the settings' angle and geometry are used instead. The negated
// comparison also replaces a NaN angle with the minimum.
double ViewCameras_cls::ViewAngle(std::string* message) const {
    double angle;
    bool perspective;
    const CameraPath_cls* p = Path();
    if (Choice() == CAMERA_PATH && p) {
        angle = p->vAngle.value;
        perspective = p->geometry.value == GEOMETRY_PERSPECTIVE;
    } else {
        angle = settings.persAngle.value;
        perspective = settings.geometry.value == GEOMETRY_PERSPECTIVE;
    }
    // An angle typed into an entry is not clamped there: below the smallest angle a
    // project may hold, the view draws at that angle.
    if (!(angle >= CameraPath_cls::kMinViewAngle)) angle = CameraPath_cls::kMinViewAngle;
    // For example, 150 in perspective becomes 120 and appends the message, while 150 orthographic
    // or fisheye stays 150.
    if (perspective && angle >= 120) {
        angle = 120;
        if (message) *message += "View angle is limited to 120 deg in perspective view.\n";
    }
    return angle;
}

// The axis record is untouched outside choices 1..6.
void ViewCameras_cls::SetAxisCamera() {
    const int c = Choice();
    if (!IsAxisChoice(c)) return;
    const double s = settings.orthoScale.value;
    double pos[3] = {GoAxisPivotPose.position[0], GoAxisPivotPose.position[1],
                     GoAxisPivotPose.position[2]};
    // For example, choice 1 gives k 0 and subtracts s, so the camera sits at pivot x - s and looks
    // along +x. Choice 6 gives k 2 and adds s, so it sits above the pivot and looks down -z.
    const int k = (c - 1) / 2;               // 0 x, 1 y, 2 z
    pos[k] += (c % 2 == 1) ? -s : s;         // odd choices look along +axis
    const double second[3] = {0, 0, 0};
    axis.pose = GLCameraPose_cls(pos[0], pos[1], pos[2], second);
    axis.SetPivot(GoAxisPivotPose.position);
    axis.frame.SetAxisView(c);
}

void ViewCameras_cls::SetPivotFromPose() {
    // Only a followed path makes the anchor the pivot: with just the scene's path the shared pivot
    // pose is used.
    if (followedPath && Anchor()) {
        drawn.SetPivot(Anchor()->transform.pose.position);
        return;
    }
    drawn.SetPivot(PivotPose().position);
}

// The pivot takes the anchor's position first, so the free camera, and a path camera moved away
// from its path, turn to the current pivot in this same draw.
void ViewCameras_cls::Update(bool timeMoved) {
    AnchorPath_cls* anchor = Anchor();
    if (settings.pivotMode.value && anchor)
        for (int k = 0; k < 3; ++k) GoPivotPose.position[k] = anchor->transform.pose.position[k];
    const int c = Choice();
    if (c == CAMERA_FREE) {
        free.LookAt(GoPivotPose.position);
        drawn = free;
    } else if (IsAxisChoice(c)) {
        SetAxisCamera();
        drawn = axis;
    }
    CameraPath_cls* p = Path();
    // The path's own placement turns to the anchor under every choice, not only while the view
    // looks through it.
    if (p && p->lookAnchor.value && anchor) p->transform.LookAt(anchor->transform.pose.position);
    if (c == CAMERA_PATH) {
        if (timeMoved && followedPath) path = followedPath->transform;
        // Right after a time move the record equals the path's placement and keeps it. A record
        // moved by gestures since then differs and is turned to the pivot.
        if (p && !GLCamera_cls::Equals(path, p->transform)) path.LookAt(GoPivotPose.position);
        drawn = path;
    }
    // Choice 8 also skips the angle refresh, leaving the copied camera's angles as they came.
    if (c == CAMERA_COPY_VIEW0) return;  // taken from view 0 before the draw
    if (GLCamera_cls* a = Active()) a->frame.UpdateAngles(true);
    drawn.frame.UpdateAngles(true);
}

void ViewCameras_cls::SetCameraKey(bool withRotation) {
    CameraPath_cls* p = Path();
    GLCamera_cls* a = Active();
    if (!p || !a) return;
    GoCommandHistory.BeginBlock("");
    p->translate->SetKeyFrame({a->pose.position[0], a->pose.position[1], a->pose.position[2]}, true, -1);
    if (withRotation) {
        // Angles are refreshed from the frame first so the rotation key matches the record's
        // current orientation.
        a->frame.UpdateAngles(true);
        p->rotation->SetKeyFrame({a->frame.roll, a->frame.pitch, a->frame.yaw}, true, -1);
    }
    GoCommandHistory.EndBlock("");
}

void ViewCameras_cls::SetAnchorKey() {
    AnchorPath_cls* anchor = Anchor();
    if (!anchor) return;
    GoCommandHistory.BeginBlock("");
    // The key takes the shared pivot's position, not the anchor's own placement.
    anchor->translate->SetKeyFrame(
        {GoPivotPose.position[0], GoPivotPose.position[1], GoPivotPose.position[2]}, true, -1);
    GoCommandHistory.EndBlock("");
}

GLCamera_cls ViewCameras_cls::OrthoBufferCamera(const GLCamera_cls& camera, int w, int h) {
    GLCamera_cls c = camera;
    // A square or tall view, or a zero height, returns the camera unchanged.
    if (w <= h || h <= 0) return c;
    // For example, an 800 x 400 view gives f 2, so a camera 5 units from its pivot moves to 10
    // units along the same line.
    const double f = double(w) / h;
    for (int k = 0; k < 3; ++k) c.pose.position[k] = c.pivot[k] + (c.pose.position[k] - c.pivot[k]) * f;
    return c;
}
