// The GL side of the shadow volumes: the prism lists and the stencil sequences.
#include "view/gui/ShadowVolumeGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "common/ProgramPi.h"
#include "timeline/gui/PlayCtrlGUI.h"
#include "view/ParticleRecord.h"
#include "view/ShadowVolume.h"
#include "view/gui/GLNameSet.h"
#include "view/gui/SceneLists.h"

namespace {

// The prism wound outward (A), then inward (B).
using PrismLists = GLNameSet_cls<GLNameKind::List, 2>;

// The stencil sequence of one volume: both prism lists, counted in and out.
void Sequence(GLuint listA, GLuint listB, unsigned char flag) {
    // In this branch the increments are all back faces plus the front faces that pass the depth
    // test, and the decrements are all front faces plus the back faces that pass it. The net count
    // is therefore the back faces that fail the depth test minus the front faces that fail it. In
    // both branches the increments come first: GL_DECR clamps at 0, so decrementing first could
    // lose a count.
    if (flag) {
        // The eye may be inside: count the faces hidden by the depth test as well, so the
        // count comes out as if seen from outside.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDisable(GL_DEPTH_TEST);
        glCallList(listB);
        glEnable(GL_DEPTH_TEST);
        glCallList(listA);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glDisable(GL_DEPTH_TEST);
        glCallList(listA);
        glEnable(GL_DEPTH_TEST);
        glCallList(listB);
    } else {
        // This is plain depth-pass counting: +1 for each visible outward face and -1 for each
        // visible inward-wound one. With back faces culled, listB shows only the prism's far side.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glCallList(listA);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glCallList(listB);
    }
}

}  // namespace

// Angles come in degrees; angle1 is negated. For example, angle1 = 30 gives a = -0.5236 rad and
// angle2 = 90 gives b = 1.5708 rad.
void BuildShadowLists(ShadowVolume_cls& v, double angle1, double angle2) {
    PrismLists& lists = PrismLists::In(v.lists);
    // Rebuilt at every pass so that a changed quality or length shows at once.
    const double a = -angle1 * kProgramPi / 180.0, b = angle2 * kProgramPi / 180.0;
    // DrawShadowCylinder's first argument picks the winding: 0 makes the outward list and 1 the
    // inward one. Both lists take the same angles, quality and length, so they describe one closed
    // shape.
    glNewList(lists[0].Make(), GL_COMPILE);
    DrawShadowCylinder(0, a, b, GoShadowConfig.quality.value, GoShadowConfig.length.value);
    glEndList();
    glNewList(lists[1].Make(), GL_COMPILE);
    DrawShadowCylinder(1, a, b, GoShadowConfig.quality.value, GoShadowConfig.length.value);
    glEndList();
}

// Any `which` other than 0 selects the inward list; for example, 5 returns list 1.
unsigned ShadowPrismList(const ShadowVolume_cls& v, int which) {
    return PrismLists::NameIn(v.lists, which == 0 ? 0 : 1);
}

void MarkEyeInsideUniform(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count, const float* positions,
                          float size, const double eye[3], const double lightDir[3], double angle1, double angle2) {
    // The lists are compiled before the flags are computed, so the draw calls that follow find
    // both for these angles.
    BuildShadowLists(v, angle1, angle2);
    v.ComputeEyeInsideUniform(order, count, positions, size, eye, lightDir);
}

void MarkEyeInsideClassified(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count,
                             const unsigned* drawType, const unsigned* radiusType, const float* typeSize,
                             const unsigned char* types, const float* positions, const float* radii,
                             const double eye[3], const double lightDir[3], double angle1, double angle2) {
    BuildShadowLists(v, angle1, angle2);
    v.ComputeEyeInsideClassified(order, count, drawType, radiusType, typeSize, types, positions, radii, eye,
                                 lightDir);
}

void DrawShadowVolume(const ShadowVolume_cls& v, const float position[3], float r, int recordPos) {
    const GLuint listA = PrismLists::NameIn(v.lists, 0), listB = PrismLists::NameIn(v.lists, 1);
    // Writing the test as !(r > 0) also rejects a NaN radius. A zero list name means the lists
    // were never built or their context is gone.
    if (!(r > 0) || listA == 0) return;
    glPushMatrix();
    glTranslatef(position[0], position[1], position[2]);
    // The unit-radius prism is moved to `position` first and then scaled, so r scales the shape
    // about its own centre.
    glScalef(r, r, r);
    // FlagAt is indexed by the record's place in `order`, not by its particle index.
    Sequence(listA, listB, v.FlagAt(recordPos));
    glPopMatrix();
}

void DrawShadowVolumesUnity(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count, const float* positions,
                            float size) {
    const GLuint listA = PrismLists::NameIn(v.lists, 0), listB = PrismLists::NameIn(v.lists, 1);
    // Every path, early return included, releases the flags.
    if (!(size > 0) || count <= 0 || !order || listA == 0) {
        v.ReleaseFlags();
        return;
    }
    glPushMatrix();
    // All volumes share one scale, so each position is divided by size below. For example, size 2
    // and x = 4 translate by 2, which the scale turns back into 4.
    glScalef(size, size, size);
    const float inv = 1.0f / size;
    for (int offset = 0; offset < count; offset += 300) {
        // Progress is reported every 150000 records (every 500th batch). The percentage is
        // computed in 64 bits because offset * 100 can exceed int range; for example, offset
        // 300000 of 1200000 reports 25.
        if (offset % 150000 == 0 && v.progress) v.progress(int(int64_t(offset) * 100 / count));
        const int end = std::min(count, offset + 300);
        glPushMatrix();
        // Each batch starts from an absolute translation inside its own push/pop. Rounding in the
        // chained relative steps can therefore build up over at most 300 volumes.
        const float* prev = positions + 3 * size_t(order[offset].index);
        glTranslatef(prev[0] * inv, prev[1] * inv, prev[2] * inv);
        Sequence(listA, listB, v.FlagAt(offset));
        for (int i = offset + 1; i < end; ++i) {
            const float* p = positions + 3 * size_t(order[i].index);
            // This step moves from the previous volume to this one, since the translations
            // compose.
            glTranslatef((p[0] - prev[0]) * inv, (p[1] - prev[1]) * inv, (p[2] - prev[2]) * inv);
            Sequence(listA, listB, v.FlagAt(i));
            prev = p;
        }
        glPopMatrix();
        // Aborting is checked only between batches. The flag is cleared so the next draw is not
        // stopped too, and the break still reaches the pop and the release below.
        if (GbAbortDrawing) {
            GbAbortDrawing = false;
            break;
        }
    }
    glPopMatrix();
    v.ReleaseFlags();
}

void DrawShadowVolumesScaled(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count, const float* positions,
                             const float* radii, float size) {
    if (count > 0 && order && PrismLists::NameIn(v.lists, 0) != 0) {
        for (int i = 0; i < count; ++i) {
            const int index = order[i].index;
            // Each record gets its own matrix through DrawShadowVolume. The radius is looked up by
            // particle index, while the flag uses position i. Records whose size * radius is not
            // positive are skipped there.
            DrawShadowVolume(v, positions + 3 * size_t(index), size * radii[index], i);
            if (GbAbortDrawing) {
                GbAbortDrawing = false;
                break;
            }
        }
    }
    v.ReleaseFlags();
}
