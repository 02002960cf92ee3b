// The simulated phone keeps its inputs in the model alone.
#include "platform/InputBinding.h"

namespace platform::inputBinding {

void focused(TextInput& /*input*/) {}
void resigned(TextInput& /*input*/) {}
void changed(TextInput& /*input*/) {}
void traitsReloaded(TextInput& /*input*/) {}
void destroyed(TextInput& /*input*/) {}

}  // namespace platform::inputBinding
