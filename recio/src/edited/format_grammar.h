// The grammar of format texts; the header lives beside recio.h, where recio.hpp finds it.
#pragma once

#include "recio/format_grammar.h"
