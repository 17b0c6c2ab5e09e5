// Read-ahead of the binary snapshot reader.
#include "data/ThreadReadBuffer.h"

ReadAheadChunks_cls::ReadAheadChunks_cls(std::FILE* stream, unsigned char* buffer0, unsigned char* buffer1,
                                         int64_t chunks, size_t chunkBytes, size_t lastBytes)
    : stream_(stream), buffers_{buffer0, buffer1}, chunks_(chunks > 0 ? chunks : 0), chunkBytes_(chunkBytes),
      lastBytes_(lastBytes) {}

bool ReadAheadChunks_cls::ClaimLocked(int64_t& j) {
    // One read at a time keeps the stream in order; a buffer takes a new chunk only once the
    // reader has let go of the chunk two before it.
    if (stopped_ || reading_ || next_ >= chunks_ || next_ >= released_ + 2) return false;
    j = next_++;
    reading_ = true;
    return true;
}

void ReadAheadChunks_cls::ReadChunk(int64_t j) {
    // The buffer is this thread's alone until the chunk is marked read: its previous chunk
    // was released before the claim, and nobody else claims chunk j.
    const size_t b = static_cast<size_t>(j & 1);
    const size_t size = j == chunks_ - 1 ? lastBytes_ : chunkBytes_;
    const size_t got = size > 0 ? std::fread(buffers_[b], 1, size, stream_) : 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        got_[b] = got;
        read_ = j + 1;
        reading_ = false;
    }
    changed_.notify_all();
}

void ReadAheadChunks_cls::Work() {
    for (;;) {
        int64_t j = -1;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this, &j] { return stopped_ || next_ >= chunks_ || ClaimLocked(j); });
            if (j < 0) return;  // stopped, or every chunk claimed
        }
        ReadChunk(j);
    }
}

const unsigned char* ReadAheadChunks_cls::Take(int64_t j, size_t& got) {
    std::unique_lock<std::mutex> hold(lock_);
    while (read_ <= j) {
        int64_t mine = 0;
        // Rather than wait for a worker that has not come to it (or never runs), the reader
        // reads the chunk itself.
        if (ClaimLocked(mine)) {
            hold.unlock();
            ReadChunk(mine);
            hold.lock();
            continue;
        }
        changed_.wait(hold);
    }
    const size_t b = static_cast<size_t>(j & 1);
    got = got_[b];
    return buffers_[b];
}

void ReadAheadChunks_cls::Release(int64_t j) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        released_ = j + 1;
    }
    changed_.notify_all();
}

void ReadAheadChunks_cls::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    changed_.notify_all();
}

wxThread::ExitCode ThreadReadBuffer_cls::Entry() {
    chunks_->Work();
    return nullptr;
}
