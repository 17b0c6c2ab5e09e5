// The box decision for failed snapshot reads.
#include "app/ReadFailureNotice.h"

bool ReadFailureNotice_cls::TakeBox() {
    if (shown_) return false;
    shown_ = true;
    return true;
}
