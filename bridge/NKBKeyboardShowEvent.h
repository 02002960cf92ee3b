#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bridge/NKBEventType.h"
#include "bridge/NKBIUnityEvent.h"

class NKBNativeKeyboardConfiguration;

// The engine asks for the keyboard for a field, with the field's text, selection (UTF-16 units)
// and decoded configuration; its text counts as a push of the engine (its number). The values are
// stored as given, without checks.
class NKBKeyboardShowEvent final : public NKBIUnityEvent {
  public:
    NKBKeyboardShowEvent(std::optional<std::u16string> text, int32_t selectionStartPosition,
                         int32_t selectionEndPosition,
                         std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration,
                         uint64_t pushNumber = 0)
        : selectionStartPosition_(selectionStartPosition),
          selectionEndPosition_(selectionEndPosition),
          text_(std::move(text)),
          configuration_(std::move(configuration)),
          pushNumber_(pushNumber) {}

    // Always NKBEventTypeKeyboardShow.
    int32_t getType() const override { return NKBEventTypeKeyboardShow; }

    int32_t selectionStartPosition() const { return selectionStartPosition_; }
    void setSelectionStartPosition(int32_t position) { selectionStartPosition_ = position; }

    int32_t selectionEndPosition() const { return selectionEndPosition_; }
    void setSelectionEndPosition(int32_t position) { selectionEndPosition_ = position; }

    // Absent when the engine's bytes were not valid UTF-8: the show then keeps the text that the
    // field's input already holds.
    const std::optional<std::u16string>& text() const { return text_; }
    void setText(std::optional<std::u16string> text) { text_ = std::move(text); }

    // Null when the engine's configuration JSON did not decode.
    const std::shared_ptr<const NKBNativeKeyboardConfiguration>& configuration() const {
        return configuration_;
    }
    void setConfiguration(std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration) {
        configuration_ = std::move(configuration);
    }

    // The number of the engine's push that its text makes (0 without a text).
    uint64_t pushNumber() const { return pushNumber_; }

  private:
    int32_t selectionStartPosition_;
    int32_t selectionEndPosition_;
    std::optional<std::u16string> text_;
    std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration_;
    uint64_t pushNumber_;
};
