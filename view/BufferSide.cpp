// Off-screen buffer sides that follow the views.
#include "view/BufferSide.h"

#include <algorithm>

int BufferSideForView(int viewSide, int current, int limit) {
    if (viewSide <= 0) return limit;
    const int rounded = (viewSide + 63) / 64 * 64;
    return std::min(limit, std::max(rounded, current));
}
