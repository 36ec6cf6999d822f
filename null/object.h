#pragma once

// The null layer's controls are owned as toolkit's plain object tree owns them.
#include "toolkit/object_tree.h"
