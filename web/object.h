#pragma once

// A page's elements are not what the controls' handlers are given: the controls are
// owned as toolkit's plain object tree owns them.
#include "toolkit/object_tree.h"
