// Main frame geometry.
#include "app/FrameGeometry.h"

FrameRect MainFrameGeometry(int displayHeight, const FrameRect& client) {
    // A display 1080 pixels high gives 1200 x 1000 at (10, 10); at exactly 1050 the frame is 900
    // high.
    FrameRect r{10, 10, 1200, displayHeight > 1050 ? 1000 : 900};
    if (client.x + client.width < 1210) {
        r.x = client.x;
        r.width = client.width;
    }
    // Example: a usable area at y 0 and 950 high fails 1000 + 10 > 950, so the frame takes y 0 and
    // height 950.
    if (r.height + 10 > client.y + client.height) {
        r.y = client.y;
        r.height = client.height;
    }
    return r;
}

std::optional<FrameRect> FramingOf(const FrameRect& outer, const FrameRect& client, const FrameRect& screen) {
    if (outer.width < 0 || outer.height < 0 || client.width < 0 || client.height < 0) return std::nullopt;
    // Both sizes are at least 0 here: their difference cannot overflow.
    FrameRect r;
    r.width = outer.width - client.width;
    r.height = outer.height - client.height;
    // A zero or negative screen size counts as unknown.
    const int maxW = screen.width > 0 ? screen.width : 32768;
    const int maxH = screen.height > 0 ? screen.height : 32768;
    if (r.width < 0 || r.height < 0 || r.width > maxW || r.height > maxH) return std::nullopt;
    return r;
}
