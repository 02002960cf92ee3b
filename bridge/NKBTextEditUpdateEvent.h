#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "bridge/NKBEngineKnowledge.h"
#include "bridge/NKBEventType.h"
#include "bridge/NKBIUnityEvent.h"

// The engine pushes new text and selection into the field's input, made against what it knew
// of the field when it pushed (the push's base and number). The values are stored as given: the
// text may be empty and the positions (UTF-16 units) are not checked against each other or the
// text.
class NKBTextEditUpdateEvent final : public NKBIUnityEvent {
  public:
    NKBTextEditUpdateEvent(std::u16string text, int32_t selectionStartPosition,
                           int32_t selectionEndPosition, NKBEngineKnowledge::Push push = {})
        : selectionStartPosition_(selectionStartPosition),
          selectionEndPosition_(selectionEndPosition),
          text_(std::move(text)),
          push_(std::move(push)) {}

    // Always NKBEventTypeTextEditUpdate.
    int32_t getType() const override { return NKBEventTypeTextEditUpdate; }

    int32_t selectionStartPosition() const { return selectionStartPosition_; }
    void setSelectionStartPosition(int32_t position) { selectionStartPosition_ = position; }

    int32_t selectionEndPosition() const { return selectionEndPosition_; }
    void setSelectionEndPosition(int32_t position) { selectionEndPosition_ = position; }

    const std::u16string& text() const { return text_; }
    void setText(std::u16string text) { text_ = std::move(text); }

    // What the engine knew when it pushed, and the push's number.
    const NKBEngineKnowledge::Push& push() const { return push_; }

  private:
    int32_t selectionStartPosition_;
    int32_t selectionEndPosition_;
    std::u16string text_;
    NKBEngineKnowledge::Push push_;
};
