// Particles and a draw order for the POV-Ray particle text, owned together, and the writer's
// borrowed view of them: what the text's tests and benchmarks hand the writer.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/PovParticleText.h"

namespace testsupport {

/// A draw-order record laid out like the views' own (index, key, weight).
struct PovOrderRecord {
    int index;
    float key;
    float weight;
};

/// Particle arrays (3 positions, a radius and a type each) and draw-order records.
struct PovParticleArrays {
    std::vector<float> positions;
    std::vector<float> radii;
    std::vector<uint8_t> types;
    std::vector<PovOrderRecord> order;

    void Add(int type, float x, float y, float z, float r) {
        positions.insert(positions.end(), {x, y, z});
        radii.push_back(r);
        types.push_back(static_cast<uint8_t>(type));
    }
    /// The arrays as the writer reads them; valid while they are neither resized nor moved.
    PovParticleFrame_cls View() const {
        PovParticleFrame_cls f;
        f.positions = positions.data();
        f.radii = radii.data();
        f.types = types.data();
        f.particleCount = static_cast<int64_t>(types.size());
        f.orderIndex = order.empty() ? nullptr : &order[0].index;
        f.orderWeight = order.empty() ? nullptr : &order[0].weight;
        f.orderStride = sizeof(PovOrderRecord);
        f.orderCount = static_cast<int64_t>(order.size());
        return f;
    }
};

}  // namespace testsupport
