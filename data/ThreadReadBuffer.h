// Read-ahead of the binary snapshot reader: one worker reads the body's chunks in order into
// two buffers in turn, while the reader copies the other buffer into the particle arrays.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include <wx/thread.h>

/// The chunks 0 .. chunks − 1 of one stream, read in order, chunk j into buffer j mod 2 with
/// one read call. Chunk j is read only once the reader has released chunk j − 2, so a buffer
/// is never written while the reader copies from it, and one read is under way at a time, so
/// the stream is read in order. The worker (Work) reads ahead; when no worker runs, Take reads
/// the chunk on the reader's thread instead, so the whole body is read either way.
/// The stream and the buffers are borrowed and must outlive every thread in Work.
class ReadAheadChunks_cls {
public:
    /// `stream` positioned at chunk 0; `buffers` two of at least `chunkBytes` each (the
    /// second may be null when there is one chunk); every chunk `chunkBytes` long but the
    /// last, which is `lastBytes` long.
    ReadAheadChunks_cls(std::FILE* stream, unsigned char* buffer0, unsigned char* buffer1, int64_t chunks,
                        size_t chunkBytes, size_t lastBytes);
    ReadAheadChunks_cls(const ReadAheadChunks_cls&) = delete;
    ReadAheadChunks_cls& operator=(const ReadAheadChunks_cls&) = delete;

    /// The worker's loop: reads chunks as their buffers come free, until every chunk is read
    /// or Stop was called. One thread at a time.
    void Work();
    /// The reader (one thread) takes chunks 0, 1, 2 ... in order: waits until chunk j is read,
    /// reading it here when no read of it is under way. Its buffer is the reader's until
    /// Release(j). `got` receives the bytes read (fewer than asked at the end of the file).
    const unsigned char* Take(int64_t j, size_t& got);
    /// The reader is done with chunk j: its buffer may take chunk j + 2.
    void Release(int64_t j);
    /// No further chunk is read; a read under way is finished, and Work returns.
    void Stop();

private:
    /// Claims the next chunk when it may be read now; under the lock.
    bool ClaimLocked(int64_t& j);
    /// Reads chunk j into its buffer (outside the lock), then marks it read.
    void ReadChunk(int64_t j);

    std::FILE* stream_;
    unsigned char* buffers_[2];
    int64_t chunks_;
    size_t chunkBytes_;
    size_t lastBytes_;
    size_t got_[2] = {0, 0};  ///< bytes read into each buffer by its last read
    std::mutex lock_;
    std::condition_variable changed_;  ///< a chunk was read, released, or the read stopped
    int64_t next_ = 0;                 ///< first chunk not yet claimed
    int64_t read_ = 0;                 ///< chunks whose read has ended (all of 0 .. this − 1)
    int64_t released_ = 0;             ///< chunks released by the reader
    bool reading_ = false;             ///< a read of chunk next_ − 1 is under way
    bool stopped_ = false;
};

/// The read-ahead worker: runs the chunks' Work on its own thread. Joinable; the chunks
/// must outlive the thread.
class ThreadReadBuffer_cls : public wxThread {
public:
    explicit ThreadReadBuffer_cls(ReadAheadChunks_cls* chunks) : wxThread(wxTHREAD_JOINABLE), chunks_(chunks) {}

protected:
    ExitCode Entry() override;

private:
    ReadAheadChunks_cls* chunks_;
};
