#pragma once

#include <thread>

namespace toolkit {

/// Reads the system's font configuration (fontconfig's files and caches) on a thread of its
/// own while it lives. The first text a window measures needs it, and reading it takes longer
/// than anything else before the first window can be shown; begun before the display is
/// opened, it is done while Qt connects to the display and loads its plug-ins, which wait on
/// the display server rather than the processor. Qt finds it read and uses it as it is: the
/// configuration is fontconfig's own current one, the one Qt would read itself.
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
