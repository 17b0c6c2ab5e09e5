// The four data sequences' renderers and attribute sets, and their draw requests.
#include "view/gui/SequenceRenderer.h"

#include <GL/gl.h>

#include <algorithm>

#include "data/DataSequence.h"
#include "data/DataSequenceSet.h"
#include "data/ParticleData.h"
#include "view/ParticleAttrib.h"
#include "view/ParticleRenderer.h"
#include "view/gui/ParticleRendererGL.h"
#include "view/Snap.h"
#include "view/gui/ParticleAttribGL.h"

// One entry per data sequence. The four attribute sets of types 0..3 are owned here, and `attribs`
// holds their raw pointers; that array is what the renderer's Draw receives and what Attribs
// returns. `texturesStale` starts true, so the first DrawSnapshot uploads the billboards, and
// ReloadTextures sets it again.
struct SequenceRenderer_cls::Sequence {
    ParticleRendererGL_cls renderer;
    std::array<std::unique_ptr<ParticleAttrib_cls>, 4> owned;
    ParticleAttrib_cls* attribs[4] = {nullptr, nullptr, nullptr, nullptr};
    bool texturesStale = true;
};

namespace {
// Out-of-range indices are pulled to the nearest sequence (for example, -2 gives 0 and 7 gives 3).
// Every per-sequence call goes through this, so none indexes past the array.
int ClampSequence(int seq) { return std::min(std::max(seq, 0), SequenceRenderer_cls::kSequences - 1); }
}  // namespace

SequenceRenderer_cls::SequenceRenderer_cls(DataSequenceSet_cls& set, DrawOptions_cls* drawOptions) {
    for (int s = 0; s < kSequences; ++s) {
        auto seq = std::make_unique<Sequence>();
        // Dereferenced below, so each of the set's first four sequences must exist when this
        // object is made.
        DataSequence_cls* owner = set.sequences[s].get();
        for (int t = 0; t < 4; ++t) {
            seq->owned[t] = std::make_unique<ParticleAttrib_cls>(owner, s, t, drawOptions);
            seq->attribs[t] = seq->owned[t].get();
        }
        // The lambda reads the `progress` member at call time. A callback assigned after
        // construction still receives the percentages, and an empty one is skipped.
        seq->renderer.progress = [this](int percent) {
            if (progress) progress(percent);
        };
        m_sequences[s] = std::move(seq);
        // Each sequence asks this object whether its attribute sets need rates. The destructor
        // clears these callbacks, so the sequences stop calling into it.
        owner->attribsNeedRates = [this, s] { return AttribsNeedRates(Attribs(s)); };
    }
    m_set = &set;
    // The writer reaches the attribute sets by sequence index through Attribs, so its indices are
    // clamped too.
    m_povWriter.attribs = [this](int seq) { return Attribs(seq); };
}

SequenceRenderer_cls::~SequenceRenderer_cls() {
    // Unregisters only while still the context's renderer, so a renderer installed later keeps its
    // place.
    if (m_set->context.renderer == this) m_set->context.renderer = nullptr;
    for (auto& seq : m_set->sequences)
        if (seq) seq->attribsNeedRates = nullptr;
}

void SequenceRenderer_cls::Install() {
    m_set->context.renderer = this;
    m_povWriter.Install(m_set->context);
}

void SequenceRenderer_cls::ReleaseWorkingSpace() {
    for (auto& s : m_sequences) s->renderer.ReleaseWorkingSpace();
}

ParticleRenderer_cls& SequenceRenderer_cls::Renderer(int seq) { return m_sequences[ClampSequence(seq)]->renderer; }

ParticleAttrib_cls* const* SequenceRenderer_cls::Attribs(int seq) { return m_sequences[ClampSequence(seq)]->attribs; }

// The renderer takes floats, so eye and direction are narrowed from double here.
void SequenceRenderer_cls::SetEye(int seq, const double eye[3], const double direction[3]) {
    const float e[3] = {float(eye[0]), float(eye[1]), float(eye[2])};
    const float d[3] = {float(direction[0]), float(direction[1]), float(direction[2])};
    Renderer(seq).SetEye(e, d);
}

void SequenceRenderer_cls::DrawSnapshot(DataSequence_cls& sequence, ParticleData_cls& snapshot,
                                        const FrameDrawRequest& request) {
    Sequence& seq = *m_sequences[ClampSequence(sequence.index)];
    // Runs at the first draw after construction or after ReloadTextures.
    if (seq.texturesStale) {
        // Textures are GL objects: made on the first draw, with the views' context current.
        for (ParticleAttrib_cls* a : seq.attribs) UploadBillboard(*a);
        seq.texturesStale = false;
    }
    const double direction[3] = {request.lightDirection[0], request.lightDirection[1], request.lightDirection[2]};
    seq.renderer.SetShadowLight(request.lightCount, direction, request.shadow[0], request.shadow[1]);
    seq.renderer.SetVolumePass(request.flag);
    // Read on every draw, so a changed preference applies to the next frame; with no callback the
    // sort is 0.
    seq.renderer.sortPreference = sortType ? sortType() : 0;
    // The last argument is true only for sub-views above 0, which keep the draw order.
    seq.renderer.Draw(&snapshot, seq.attribs, request.dt, request.subView > 0);
}

wxString SequenceRenderer_cls::WriteConfig(int seq) const {
    wxString text;
    // The text of sets 0, 1, 2 and 3 is appended in that order.
    for (const ParticleAttrib_cls* a : m_sequences[ClampSequence(seq)]->attribs) text += a->WriteConfig();
    return text;
}

void SequenceRenderer_cls::ReadConfig(int seq, ParamTextStream_cls& stream, const std::string& line) {
    // Every set sees the same line, and any set may consume further lines of the stream.
    for (ParticleAttrib_cls* a : m_sequences[ClampSequence(seq)]->attribs) a->ReadConfig(stream, line);
}

void SequenceRenderer_cls::ReloadTextures() {
    // Only marks the sequences. The upload itself waits for DrawSnapshot, which runs with the
    // context current.
    for (auto& seq : m_sequences) seq->texturesStale = true;
}
