// Shadow settings and the eye-inside test of the shadow volumes.
#include "view/ShadowVolume.h"

#include <algorithm>
#include <cmath>

#include "view/ParticleRecord.h"
#include "common/ProgramPi.h"

// RegisterShadowSettings adds its two settings; the read and write functions below act through its
// group.
ShadowConfig_cls GoShadowConfig;

namespace {


// Unit vector of `v`; false for a zero or non-finite vector.
bool UnitVector(const double v[3], double out[3]) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The negated test also rejects a NaN length, and isfinite rejects a sum that overflowed to
    // infinity.
    if (!(n > 0) || !std::isfinite(n)) return false;
    for (int k = 0; k < 3; ++k) out[k] = v[k] / n;
    return true;
}

// Squared distance of the eye from the line through `p` along the unit vector `L`.
double OffAxisSquared(const double eye[3], const float* p, const double L[3]) {
    const double d[3] = {eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]};
    // t is the length of d along L. Removing t·L leaves the perpendicular part, whose squared
    // length is returned. Both sides of the particle count, since the line is infinite.
    const double t = d[0] * L[0] + d[1] * L[1] + d[2] * L[2];
    double s = 0;
    for (int k = 0; k < 3; ++k) {
        const double e = d[k] - t * L[k];
        s += e * e;
    }
    return s;
}

}  // namespace

void RegisterShadowSettings() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Quality is limited to 0..2, the three side counts of ShadowSides.
    GoShadowConfig.quality.SetRange(0, 2);
    GoShadowConfig.group.Register(&GoShadowConfig.quality, "ShadowQuality=", "1");
    GoShadowConfig.group.Register(&GoShadowConfig.length, "ShadowLength=", "20");
}

bool ReadShadowSettings(const wxString& line) {
    return GoShadowConfig.group.OfferLine(line);
}

wxString WriteShadowSettings() {
    return GoShadowConfig.group.WriteAll();
}

int ShadowSides(unsigned quality) {
    return quality == 0 ? 8 : quality == 1 ? 16 : 24;
}

void ShadowVolume_cls::ReleaseFlags() {
    // Swapping with an empty vector frees the storage, whereas clear() would keep the capacity.
    std::vector<unsigned char>().swap(flags);
}

void ShadowVolume_cls::AnglesForDirection(const double dir[3], double& angle1, double& angle2) {
    double d[3];
    // A zero or non-finite direction gives (0, 90), and DirectionForAngles maps that back to (0,
    // 0, -1).
    if (!UnitVector(dir, d)) {
        angle1 = 0;
        angle2 = 90;
        return;
    }
    // Example: dir (1, 0, -1) normalises to about (0.707, 0, -0.707), which gives angle1 0 and
    // angle2 45. DirectionForAngles(0, 45) returns that same unit vector.
    angle1 = std::atan2(d[1], d[0]) * 180.0 / kProgramPi;
    // Rounding can leave |z| a hair above 1: asin must not see that.
    angle2 = -std::asin(std::clamp(d[2], -1.0, 1.0)) * 180.0 / kProgramPi;
}

void ShadowVolume_cls::DirectionForAngles(double angle1, double angle2, double out[3]) {
    const double a = angle1 * kProgramPi / 180.0, b = angle2 * kProgramPi / 180.0;
    out[0] = std::cos(b) * std::cos(a);
    out[1] = std::cos(b) * std::sin(a);
    out[2] = -std::sin(b);
}

void ShadowVolume_cls::ComputeEyeInsideUniform(const ParticleRecord_cls* order, int count, const float* positions,
                                               float size, const double eye[3], const double lightDir[3]) {
    if (count <= 0 || !order) return;
    // The flags follow the draw order, which may have grown since the last pass.
    if (flags.size() < size_t(count)) flags.resize(size_t(count), 0);
    double L[3];
    // A zero light direction or a non-positive size leaves lit false, so every record in range
    // gets flag 0.
    const bool lit = UnitVector(lightDir, L) && size > 0;
    // 400·size² is the square of 20 sizes. With size 0.5, the eye must lie within 10 units of the
    // axis, which is 100 squared.
    const double limit = 400.0 * double(size) * double(size);
    for (int i = 0; i < count; ++i) {
        const float* p = positions + 3 * size_t(order[i].index);
        // Flags are indexed by draw-order position i, not by particle index, so FlagAt takes a
        // record position.
        flags[size_t(i)] = lit && OffAxisSquared(eye, p, L) < limit ? 1 : 0;
    }
}

void ShadowVolume_cls::ComputeEyeInsideClassified(const ParticleRecord_cls* order, int count,
                                                  const unsigned* drawType, const unsigned* radiusType,
                                                  const float* typeSize, const unsigned char* types,
                                                  const float* positions, const float* radii,
                                                  const double eye[3], const double lightDir[3]) {
    if (count <= 0 || !order) return;
    if (flags.size() < size_t(count)) flags.resize(size_t(count), 0);
    double L[3];
    const bool lit = UnitVector(lightDir, L);
    for (int i = 0; i < count; ++i) {
        const int index = order[i].index;
        // Types above 3 use type 3's tables.
        const int t = std::min<int>(types[index], 3);
        if (drawType[t] != 2) {
            flags[size_t(i)] = 0;
            continue;
        }
        double r = typeSize[t];
        // With radiusType 1 the fixed typeSize is kept. Otherwise, for example, typeSize 2 with a
        // particle radius 0.5 gives r 1 and a limit of 400.
        if (radiusType[t] != 1) r *= radii[index];
        const float* p = positions + 3 * size_t(index);
        flags[size_t(i)] = lit && r > 0 && OffAxisSquared(eye, p, L) < 400.0 * r * r ? 1 : 0;
    }
}

unsigned char ShadowVolume_cls::FlagAt(int recordPos) const {
    return recordPos >= 0 && size_t(recordPos) < flags.size() ? flags[size_t(recordPos)] : 0;
}
