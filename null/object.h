#pragma once

#include <vector>

namespace toolkit {

/// What every control is, as a handler's sender. An object may own others: they are deleted
/// with it, newest first, unless deleted before, which takes them off its list.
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

private:
    TObject *owner_ = nullptr;
    std::vector<TObject *> owned_;
};

} // namespace toolkit
