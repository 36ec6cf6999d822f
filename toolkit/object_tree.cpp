#include "object_tree.h"

#include <algorithm>

namespace toolkit {

TObject::TObject(TObject *owner) : owner_(owner)
{
    if (owner_ != nullptr)
        owner_->owned_.push_back(this);
}

TObject::~TObject()
{
    deleteOwned();
    if (owner_ != nullptr)
        std::erase(owner_->owned_, this);
}

void TObject::deleteOwned()
{
    // Each one takes itself off the list as it goes.
    while (!owned_.empty())
        delete owned_.back();
}

} // namespace toolkit
