// Built by its owner now: this name only forwards to the owner's header.
#pragma once

#include "chatlens/flat/content_merge.hpp"
