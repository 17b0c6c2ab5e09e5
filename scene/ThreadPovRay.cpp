// Render thread.
#include "scene/ThreadPovRay.h"

#include "platform/Trace.h"

bool ThreadPovRay_cls::Start(const PovRenderCommand_cls& command, std::atomic<bool>* idleFlag,
                             std::function<void()> done) {
    // Start only stores what Entry reads: the command, the flag and the completion must be in
    // place before the system thread exists, since Entry uses them all.
    command_ = command;
    idleFlag_ = idleFlag;
    done_ = std::move(done);
    return Create() == wxTHREAD_NO_ERROR;
}

wxThread::ExitCode ThreadPovRay_cls::Entry() {
    // This blocks until the renderer exits; meanwhile child_ holds it, so Terminate and Kill from
    // other threads reach it.
    result_ = platform::RunChild(command_.program, command_.args, command_.workDir, &child_);
    platform::Trace("Return Value=" + std::to_string(result_.exitCode));
    // The release store comes after result_ is written, so a reader that sees the flag set also
    // sees the result.
    if (idleFlag_) idleFlag_->store(true, std::memory_order_release);
    if (done_) done_();
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(result_.exitCode));
}
