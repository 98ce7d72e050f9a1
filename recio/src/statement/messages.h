// The text of a result code, for programs that handle their errors themselves.
#pragma once

#include <cstdint>

namespace recio {

// The message of code as the fatal report words it, without the context; never null.
const char *message_text(int32_t code);

}  // namespace recio
