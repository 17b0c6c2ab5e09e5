// Main frame geometry.
#include "app/FrameGeometry.h"

#include <cstdint>

FrameRect MainFrameGeometry(int displayHeight, const FrameRect& client) {
    FrameRect r{10, 10, 1200, displayHeight > 1050 ? 1000 : 900};
    if (client.x + client.width < 1210) {
        r.x = client.x;
        r.width = client.width;
    }
    if (r.height + 10 > client.y + client.height) {
        r.y = client.y;
        r.height = client.height;
    }
    return r;
}

std::optional<FrameRect> FramingOf(const FrameRect& outer, const FrameRect& client, const FrameRect& screen) {
    if (outer.width < 0 || outer.height < 0 || client.width < 0 || client.height < 0) return std::nullopt;
    const int64_t w = int64_t(outer.width) - client.width;
    const int64_t h = int64_t(outer.height) - client.height;
    const int64_t maxW = screen.width > 0 ? screen.width : 32768;
    const int64_t maxH = screen.height > 0 ? screen.height : 32768;
    if (w < 0 || h < 0 || w > maxW || h > maxH) return std::nullopt;
    FrameRect r;
    r.width = int(w);
    r.height = int(h);
    return r;
}
