#pragma once

// The Win32 API has no objects of its own that a handler could be given: the controls are
// owned as toolkit's plain object tree owns them.
#include "toolkit/object_tree.h"
