#pragma once

#include "object.h"

#include <vector>

namespace toolkit {

class TMenuItem;

/// The menu commands of one window, numbered for WM_COMMAND: an entry takes a number when it is
/// made and gives it back when it goes, and the window finds the entry by the number its menu
/// sends. The window owns it, and an entry finds it among what its owner owns.
class CommandTable : public TObject {
public:
    explicit CommandTable(TObject *owner) : TObject(owner) { }

    /// The table among what `owner` owns, or none.
    static CommandTable *of(const TObject *owner);

    unsigned add(TMenuItem *item);
    void remove(unsigned id);
    /// The entry with command `id`, or none.
    [[nodiscard]] TMenuItem *find(unsigned id) const;

private:
    std::vector<TMenuItem *> items_;
};

} // namespace toolkit
