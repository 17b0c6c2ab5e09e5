// The box decision for failed snapshot reads.
#include "app/ReadFailureNotice.h"

bool ReadFailureNotice_cls::TakeBox() {
    if (shown_) return false;
    shown_ = true;
    return true;
}

std::string ReadFailureNotice_cls::BoxText(const std::string& error, bool othersMayFail, const std::string& grammar) {
    std::string text = error;
    // "line 7:" or "byte 4:" could be read as that line alone being passed over.
    if (error.find(": line ") != std::string::npos || error.find(": byte ") != std::string::npos)
        text += "\nThe whole frame was left out: none of its particles are shown.";
    if (!grammar.empty()) text += "\n" + grammar;
    if (othersMayFail)
        text += "\nOther files of this sequence that cannot be read are not told in a box again; the status "
                "line names each when its frame is shown.";
    return text;
}

std::string ReadFailureNotice_cls::GrammarText(const std::string& grammar, const std::string& origin) {
    // The grammar is not the file's own: the sequence took the Data Loader's when it was
    // opened, which a file of another layout (or a grammar set for other files in an
    // earlier session or project) does not fit.
    return "Its header was read with the grammar the sequence was opened with: " + grammar + ".\nIt was " + origin +
           ".\nEvery file of the sequence is read with it: change it in File > Load Particle Data, then open the "
           "file again.";
}
