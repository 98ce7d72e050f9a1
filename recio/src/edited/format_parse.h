// The operation list of a format; the header lives beside recio.h, where recio.hpp finds it.
#pragma once

#include "recio/format_parse.h"
