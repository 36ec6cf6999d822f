#include "image.h"

#include "journal.h"

namespace toolkit {

TImage::~TImage()
{
    journal().deletions.emplace_back("TImage");
}

bool TImage::loadResource(std::string_view name)
{
    resource_ = name;
    return false;
}

} // namespace toolkit
