#pragma once

#include <cstdint>

namespace platform {

// Events of a control for which targets can register.
enum ControlEvents : uint64_t { ControlEventEditingChanged = 0x20000 };

}  // namespace platform
