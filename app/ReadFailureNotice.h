// Which failed snapshot reads are put in a message box: the first of each load of a file
// list. The status line and standard error say each one.
#pragma once

#include <string>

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

    /// The box's text for the read failure `error` ("<file>: line 7: value 1 'abc' is not a
    /// number"): a failure at a place in the file says that the whole frame was left out, not
    /// only that place; `grammar` (a header that could not be read: GrammarText) follows;
    /// with `othersMayFail` (the sequence has further files) it says that later failures of
    /// the load get no box of their own.
    static std::string BoxText(const std::string& error, bool othersMayFail, const std::string& grammar = std::string());
    /// What the box adds when a file's header could not be read: the grammar it was read
    /// with (`grammar`, in words), where that came from (`origin`, GrammerBase_cls's
    /// OriginText), that it holds for every file of the sequence, and where it is changed.
    static std::string GrammarText(const std::string& grammar, const std::string& origin);

private:
    bool shown_ = false;  ///< a box has been shown since the last BeginLoad
};
