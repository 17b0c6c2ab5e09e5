// The POV-Ray particle writer that the data sequences call: the particles the views drew last,
// with the attribute sets of the sequence asked for.
#pragma once

#include <functional>
#include <string>

#include "data/FrameSink.h"

struct DataLoadContext_cls;
class ParticleAttrib_cls;

/// Installed by the owner of the attribute sets in the load context of the sequences it
/// draws; GUI thread only.
class PovParticleWriter_cls : public FramePovWriter_cls {
public:
    /// Removes itself from the context it was installed in when it is still there.
    ~PovParticleWriter_cls() override;

    /// PovWriteDrawnParticles with `attribs` of the sequence's index, the soft-border and
    /// material-form answers below. Writes nothing without `attribs`.
    std::string WritePovParticles(DataSequence_cls& sequence, wxString& out) override;
    /// The same straight to a file, batch by batch.
    std::string WritePovParticleFile(DataSequence_cls& sequence, std::FILE* out) override;
    /// Makes this the writer the data sequences of `context` write through; `context` must
    /// outlive the writer or be left by it first (another writer installed there).
    void Install(DataLoadContext_cls& context);

    /// The four attribute sets of sequence 0..3.
    std::function<ParticleAttrib_cls* const*(int sequence)> attribs;
    /// An enabled Boolean filter of list 0 has a soft border (every type then takes the
    /// FilterAlpha macro); empty: none.
    std::function<bool()> softBooleanBorder;
    /// The output setting "PovFastColoring=" (one pigment and one finish); empty: the POV-Ray
    /// controller's setting (1 before the controller exists).
    std::function<bool()> singleForm;
    /// Told what a write leaves unseen though it wrote it (types written with radius 0);
    /// empty: not told.
    std::function<void(const std::string& note)> noteSink;

private:
    DataLoadContext_cls* m_context = nullptr;  ///< where Install put this writer
    /// The two writers above: `out` is the text or the file.
    template <class Out>
    std::string WriteDrawn(DataSequence_cls& sequence, Out& out);
};
