#include "label.h"

#include "journal.h"

namespace toolkit {

TLabel::~TLabel()
{
    journal().deletions.emplace_back("TLabel");
}

} // namespace toolkit
