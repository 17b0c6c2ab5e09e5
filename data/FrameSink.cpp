// Draw, export and POV-Ray requests of a data sequence, handed to the renderer, the exporter
// and the POV-Ray particle writer.
#include "data/FrameSink.h"

#include <string>

#include "data/DataFrame.h"
#include "data/DataSequence.h"
#include "data/ParticleData.h"

bool DataSequence_cls::DrawFrame(const FrameDrawRequest& request) {
    FrameRenderer_cls* renderer = Context().renderer;
    if (!renderer) return false;
    const int i = Clamp(request.frame < 0 ? 0 : request.frame);
    DataFrame_cls& f = *frames[i];
    // Only a body that is in: a frame whose read failed or is still running draws nothing.
    if (!f.loaded.load(std::memory_order_acquire) || f.data->count < 1) return false;
    FrameDrawRequest r = request;
    r.frame = i;
    renderer->DrawSnapshot(*this, *f.data, r);
    return true;
}

bool DataSequence_cls::ExportFrame(FrameExporter_cls* exporter, int i, int stride, std::string* leftOut) {
    if (leftOut) leftOut->clear();
    if (!exporter) return false;
    DataFrame_cls& f = *frames[Clamp(i < 0 ? 0 : i)];
    // A body that failed is settled first: until then its arrays hold whatever part of the
    // file was read, and such a frame must never be written as if it were whole.
    if (!f.IsReadable()) {
        if (leftOut) {
            *leftOut = f.readError;
            if (leftOut->empty())
                *leftOut = f.fileName.empty() ? std::string("the frame has no file")
                                              : std::string(f.fileName.utf8_str()) + ": the file could not be read";
        }
        return false;
    }
    // A snapshot of no particles is exported too (a file whose count is 0), so the files of
    // a run keep step with the frames; a body that is not in yet gives nothing this time.
    if (!f.loaded.load(std::memory_order_acquire) || f.data->count < 0) return false;
    return exporter->ExportSnapshot(*f.data, stride < 1 ? 1 : stride, Clamp(i < 0 ? 0 : i));
}

std::string FramePovWriter_cls::WritePovParticleFile(DataSequence_cls& sequence, std::FILE* out) {
    wxString text;
    std::string missing = WritePovParticles(sequence, text);
    const std::string bytes = text.utf8_string();
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    return missing;
}

bool DataSequence_cls::WritePovParticleFile(std::FILE* out, int i, std::string* problem) {
    FramePovWriter_cls* writer = Context().povWriter;
    if (!writer) return false;
    DataFrame_cls& f = *frames[Clamp(i < 0 ? 0 : i)];
    // As WritePovParticles: only a loaded frame with particles has any.
    if (!f.loaded.load(std::memory_order_acquire) || f.data->count < 1) return false;
    const std::string missing = writer->WritePovParticleFile(*this, out);
    if (missing.empty()) return true;
    if (problem) *problem = missing;
    return false;
}

bool DataSequence_cls::WritePovParticles(wxString& out, int i, std::string* problem) {
    FramePovWriter_cls* writer = Context().povWriter;
    if (!writer) return false;
    DataFrame_cls& f = *frames[Clamp(i < 0 ? 0 : i)];
    // The particles written are those drawn last; a frame whose body is not in, or holds no
    // particle, has none, and the scene then gets no particle instance.
    if (!f.loaded.load(std::memory_order_acquire) || f.data->count < 1) return false;
    const std::string missing = writer->WritePovParticles(*this, out);
    if (missing.empty()) return true;
    if (problem) *problem = missing;
    return false;
}
