// Built by its owner now: this name only forwards to the owner's header.
#pragma once

#include "chatlens/flat/left_partition.hpp"
