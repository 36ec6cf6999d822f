#pragma once

#include <thread>

namespace toolkit {

/// Reads the system's font configuration (fontconfig's files and caches) on a thread of its
/// own while it lives. The first text a window measures needs it, and reading it is most of
/// what that first text costs; begun before the display is opened, it is read while Qt
/// connects to the display and loads its plug-ins, much of which is waiting on the display
/// server. Qt then finds fontconfig's current configuration read, the one it would read
/// itself, and uses it.
class FontsAhead {
public:
    FontsAhead();
    /// Waits until the configuration is read: made before the first text is measured, ended
    /// by then.
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

private:
    std::thread reader_;
};

} // namespace toolkit
