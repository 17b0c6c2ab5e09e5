// The set of data sequences and the frame cache's memory limit.
#include "data/DataSequenceSet.h"

#include "data/ThreadAsciiReader.h"
#include "data/ThreadFileReader.h"
#include "data/ThreadInterpolator.h"
#include "platform/MemoryRelease.h"

// Null until a set is published here; the destructor clears it only while it still points at the
// instance being destroyed, so a newer set published in its place stays.
DataSequenceSet_cls* GpDataSequenceSet = nullptr;

DataSequenceSet_cls::DataSequenceSet_cls(DrawOptions_cls* drawOptions_, bool largeLimit)
    : memoryLimit(largeLimit ? 4096 : 768), drawOptions(drawOptions_) {
    // The segment store is made before the sequences, so that each sequence's context already
    // holds it.
    context.segments = std::make_shared<AsciiSegmentStore_cls>();
    // Each sequence keeps its index and the address of the shared context; with copying deleted,
    // that address stays valid for the set's life.
    for (int s = 0; s < kSequences; ++s) sequences[s] = std::make_unique<DataSequence_cls>(s, &context);
}

DataSequenceSet_cls::~DataSequenceSet_cls() {
    // The reader and interpolator may still use frames and snapshots, so they must finish before
    // the sequences are destroyed.
    WaitForWorkers();
    for (auto& s : sequences) s.reset();
    if (GpDataSequenceSet == this) GpDataSequenceSet = nullptr;
}

bool DataSequenceSet_cls::EnforceMemoryLimit(int frame, int step, int first, int last) {
    if (step < 1) step = 1;
    DataSequence_cls* seq = GetCurrent();
    const int64_t heldKB = HeldKB();
    const int64_t framesKB = seq->GetMemoryKB();
    memoryInUse = static_cast<int>(heldKB / 1024);
    // ReleaseOffStep may shrink the current sequence; framesKB, taken before it, shows whether it
    // did.
    seq->ReleaseOffStep(step, frame, first, last);
    // The segment memory the reads keep only speeds the next read up: it goes before any
    // frame, and whenever frames are evicted.
    if (seq->GetMemoryKB() < framesKB) FreeKeptSegments();
    memoryInUse = static_cast<int>(HeldKB() / 1024);
    // Example: limit 768 MB, frames 700 MB, kept segments 200 MB: 900 > 768, so the segments go
    // and the figure falls to 700 with no frame evicted.
    if (memoryLimit < memoryInUse && KeptSegmentsKB() > 0) {
        FreeKeptSegments();
        memoryInUse = static_cast<int>(HeldKB() / 1024);
    }
    // The loop also ends when EvictOne returns a negative value (nothing more can go), so
    // memoryInUse may stay above the limit.
    while (memoryLimit < memoryInUse) {
        if (seq->EvictOne(frame, step) < 0) break;
        memoryInUse = static_cast<int>(HeldKB() / 1024);
    }
    // Memory is handed back to the system, and true returned, only when the held amount fell below
    // its starting value.
    if (HeldKB() < heldKB) {
        memoryInUse = static_cast<int>(HeldKB() / 1024);
        platform::ReturnFreedMemory();
        return true;
    }
    return false;
}

int DataSequenceSet_cls::UpdateMemoryInUse() {
    memoryInUse = static_cast<int>(HeldKB() / 1024);
    return memoryInUse;
}

int64_t DataSequenceSet_cls::KeptSegmentsKB() const {
    return context.segments ? static_cast<int64_t>(context.segments->Bytes() / 1024) : 0;
}

// Only the current sequence counts toward the limit; the frames of the other three do not.
int64_t DataSequenceSet_cls::HeldKB() const { return GetCurrent()->GetMemoryKB() + KeptSegmentsKB(); }

void DataSequenceSet_cls::ReleaseFrames(int sequence, int frame, bool reset) {
    if (sequence == -2) {
        for (auto& s : sequences) s->ReleaseFrames(frame, reset);
    } else if (sequence == -1) {
        GetCurrent()->ReleaseFrames(frame, reset);
    } else if (sequence >= 0 && sequence < kSequences) {
        sequences[sequence]->ReleaseFrames(-2, reset);
    }
    // Spare particle data and kept segments are freed before ReturnFreedMemory, so that the
    // platform call can hand their memory back too.
    ParticleData_cls::FreeSpare();
    FreeKeptSegments();
    UpdateMemoryInUse();
    platform::ReturnFreedMemory();
}

void DataSequenceSet_cls::FreeKeptSegments() {
    // A read that has the store frees its segments when it ends.
    if (context.segments) context.segments->Free();
}

void DataSequenceSet_cls::ReleaseAllSequences(bool reset) { ReleaseFrames(-2, -2, reset); }

void DataSequenceSet_cls::ClearFrameMarks() {
    for (auto& s : sequences) s->ClearMarks();
}

void DataSequenceSet_cls::MarkFrame(int i) {
    for (auto& s : sequences) s->MarkFrame(i);
}

int DataSequenceSet_cls::GetFrameCount() const { return GetCurrent()->GetFrameCount(); }

int DataSequenceSet_cls::CountLoadedFrames() const { return GetCurrent()->CountLoadedFrames(); }

wxString DataSequenceSet_cls::GetFileList() const { return GetCurrent()->files.path; }

void DataSequenceSet_cls::SetFileList(const wxString& path, bool loadCut) {
    // The frames of the files the new list does not hold go: their memory leaves the process.
    GetCurrent()->SetFileList(path, loadCut);
    ParticleData_cls::FreeSpare();
    FreeKeptSegments();
    UpdateMemoryInUse();
    platform::ReturnFreedMemory();
}

double DataSequenceSet_cls::GetFrameTimes(double& time, double& span, int i, double factor) const {
    return GetCurrent()->GetFrameTimes(time, span, i, factor);
}

bool DataSequenceSet_cls::IsFrameReady(int i, double fraction, bool needsRates) {
    return GetCurrent()->IsFrameReady(i, fraction, needsRates);
}

void DataSequenceSet_cls::PrepareFrame(int i, double fraction, bool needsRates, bool wait) {
    GetCurrent()->PrepareFrame(i, fraction, needsRates, wait);
}

void DataSequenceSet_cls::WaitForWorkers() {
    while (!ThreadFileReader_cls::ForgetFinished()) context.Sleep(5);
    ThreadInterpolator_cls::WaitUntilFinished([this](int ms) { context.Sleep(ms); });
    // The release store makes the cleared pointer visible to threads that load it with acquire
    // once the workers are done.
    GpInterpolatorThread.store(nullptr, std::memory_order_release);
}

void DataSequenceSet_cls::ReadConfig(ParamTextStream_cls& stream, const std::string& line) {
    // The first sequence that takes the line ends the search; the later ones never see it.
    for (auto& s : sequences)
        if (s->ReadConfig(stream, line)) return;
}

wxString DataSequenceSet_cls::WriteConfig() const {
    wxString text;
    // Index order 0..3, the same order ReadConfig offers lines in.
    for (const auto& s : sequences) text += s->WriteConfig();
    return text;
}
