// Which failed snapshot reads are put in a message box: the first of each load of a file
// list. The status line and standard error say each one.
#pragma once

/// The box decision for failed reads. Plain state; GUI thread only.
class ReadFailureNotice_cls {
public:
    /// A file list has been named (a load, its undo or redo, a project opened): the next
    /// failure gets a box again.
    void BeginLoad() { shown_ = false; }
    /// A read has failed: true for the one failure of the load that is shown in a box (the
    /// first). Every other one is only named in the status line when its frame is shown: a
    /// grammar that does not fit fails every frame read ahead or played, and a box each
    /// would stack them over the window.
    bool TakeBox();

private:
    bool shown_ = false;  ///< a box has been shown since the last BeginLoad
};
