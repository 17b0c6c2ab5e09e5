// The box decision for failed snapshot reads.
#include "app/ReadFailureNotice.h"

bool ReadFailureNotice_cls::TakeBox() {
    if (shown_) return false;
    shown_ = true;
    return true;
}

std::string ReadFailureNotice_cls::BoxText(const std::string& error, bool othersMayFail) {
    std::string text = error;
    // "line 7:" or "byte 4:" could be read as that line alone being passed over.
    if (error.find(": line ") != std::string::npos || error.find(": byte ") != std::string::npos)
        text += "\nThe whole frame was left out: none of its particles are shown.";
    if (othersMayFail)
        text += "\nOther files of this sequence that cannot be read are not told in a box again; the status "
                "line names each when its frame is shown.";
    return text;
}
