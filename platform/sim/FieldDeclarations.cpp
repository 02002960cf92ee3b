// The simulated phone raises its keyboard for any focus, as a phone does: declarations change
// nothing, and the engine's show remains the way a field gets the keyboard.
#include "platform/FieldDeclarations.h"

namespace platform::fieldDeclarations {

void declare(std::vector<DeclaredField> /*fields*/, TapHandler /*tapped*/, FillHandler /*filled*/) {
}

}  // namespace platform::fieldDeclarations
