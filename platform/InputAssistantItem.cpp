/*
 * Gives a new input's shortcuts bar default leading and trailing groups, each a new immutable
 * shared group.
 */
#include "platform/InputAssistantItem.h"

namespace platform {

InputAssistantItem::InputAssistantItem()
    : leading_{std::make_shared<const BarButtonGroup>(BarButtonGroup{{"undo", "redo"}})},
      trailing_{std::make_shared<const BarButtonGroup>(BarButtonGroup{{"paste"}})} {}

}  // namespace platform
