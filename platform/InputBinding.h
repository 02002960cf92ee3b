#pragma once

namespace platform {

class TextInput;

// What a platform does with a text input beyond the model that TextInput keeps: the simulated
// phone does nothing; the web platform mirrors each input into a hidden <input> or <textarea>
// of the page. TextInput calls these on the main thread, after its own state has changed.
namespace inputBinding {

// The input became the first responder (also when the focus passed to it from another input).
void focused(TextInput& input);

// The input resigned and no input took the focus.
void resigned(TextInput& input);

// The text or the selection changed, by a program or by a user's edit.
void changed(TextInput& input);

// The traits were reloaded (reloadInputViews).
void traitsReloaded(TextInput& input);

// The input is being destroyed.
void destroyed(TextInput& input);

}  // namespace inputBinding

}  // namespace platform
