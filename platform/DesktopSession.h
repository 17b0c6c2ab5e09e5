// What the process needs of the desktop session it runs in.
#pragma once

namespace platform {

/// The toolkit keeps a few settings of its own (the file chooser's last folder and size)
/// through the desktop's settings store, which it reaches over the session's message bus.
/// Without a bus (a bare X server, a login by ssh) every such write fails with a warning on
/// standard error; this makes the toolkit keep them in memory instead. Nothing changes when
/// a bus is there or the user chose a store himself (GSETTINGS_BACKEND). Called before the
/// toolkit starts, on the main thread.
void KeepToolkitSettingsInMemoryWithoutSessionBus();

}  // namespace platform
