/*
 * Implements the frame POV writer that Install puts into a load context. Both write entries run
 * WriteDrawn, which passes the sequence's attribute sets and the callbacks' answers to
 * PovWriteDrawnParticles.
 */
#include "view/PovParticleWriter.h"

#include "data/DataFrame.h"
#include "data/DataSequence.h"
#include "scene/PovText.h"
#include "view/PovDrawnParticles.h"

PovParticleWriter_cls::~PovParticleWriter_cls() {
    // Cleared only while still installed, so a writer installed later in the same context stays in
    // place.
    if (m_context && m_context->povWriter == this) m_context->povWriter = nullptr;
}

template <class Out>
std::string PovParticleWriter_cls::WriteDrawn(DataSequence_cls& sequence, Out& out) {
    if (!attribs) return std::string();
    ParticleAttrib_cls* const* sets = attribs(sequence.index);
    if (!sets) return std::string();
    std::string problem;
    std::string note;
    PovWriteDrawnParticles(out, sets, softBooleanBorder ? softBooleanBorder() : false,
                           singleForm ? singleForm() : PovFastColoring(), &problem, &note);
    if (!note.empty() && noteSink) noteSink(note);
    // The boolean result is dropped, so the problem text alone carries failures to the caller.
    return problem;
}

std::string PovParticleWriter_cls::WritePovParticles(DataSequence_cls& sequence, wxString& out) {
    return WriteDrawn(sequence, out);
}

std::string PovParticleWriter_cls::WritePovParticleFile(DataSequence_cls& sequence, std::FILE* out) {
    return WriteDrawn(sequence, out);
}

void PovParticleWriter_cls::Install(DataLoadContext_cls& context) {
    context.povWriter = this;
    m_context = &context;
}
