// The Stick filters in the views.
#include "view/gui/FilterStickGL.h"

#include "filters/FilterStick.h"
#include "scene/gui/StickEngineGL.h"

void DrawFilterStick(FilterStick_cls& stick, const StickFrame_cls* frame, const StickBox_cls& box, int mask,
                     int dataFrame) {
    FilterStickData_cls* d = stick.Data();
    if (!d->filterValid.value) return;
    // Prepare runs before the frame test, so it is called even without a frame.
    stick.Prepare(frame, box, mask, dataFrame);
    if (!frame) return;
    // stickType values above 1 are all drawn as type 2.
    DrawSticksGL(d->engine, frame->positions, int(d->stickType.value > 1 ? 2 : d->stickType.value),
                 d->texture.alpha.value, d->stickRadius.value, float(d->stickWidth.value), mask);
}
