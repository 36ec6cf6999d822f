#include "journal.h"

namespace toolkit {

Journal &journal()
{
    static Journal kept;
    return kept;
}

} // namespace toolkit
