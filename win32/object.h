#pragma once

#include <vector>

namespace toolkit {

/// The sender (toolkit/controls.h). An object may own others: they are deleted with it, newest
/// first, unless deleted before, which takes them off its list.
class TObject {
public:
    explicit TObject(TObject *owner = nullptr);
    virtual ~TObject();
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    TObject(TObject &&) = delete;
    TObject &operator=(TObject &&) = delete;

    [[nodiscard]] TObject *owner() const { return owner_; }
    [[nodiscard]] const std::vector<TObject *> &owned() const { return owned_; }

protected:
    /// Deletes what this object owns, newest first. For an owner whose own members must still
    /// be there while its parts go (a form's menu commands, its window).
    void deleteOwned();

private:
    TObject *owner_ = nullptr;
    std::vector<TObject *> owned_;
};

} // namespace toolkit
