#include "speed_button.h"

#include "journal.h"

namespace toolkit {

TSpeedButton::~TSpeedButton()
{
    journal().deletions.push_back("TSpeedButton " + std::to_string(Tag));
}

std::string TSpeedButton::caption() const
{
    return captions_.empty() ? std::string() : captions_.back();
}

void TSpeedButton::click()
{
    if (OnClick)
        OnClick(this);
}

} // namespace toolkit
