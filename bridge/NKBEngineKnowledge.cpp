#include "bridge/NKBEngineKnowledge.h"

#include <utility>

#include "platform/Unicode.h"

void NKBEngineKnowledge::reported(std::u16string_view text) {
    std::u16string now = received(text);
    const std::lock_guard lock(mutex_);
    text_ = now;
    lastReported_ = std::move(now);
    pushesBeforeLastReport_ = pushes_;
}

std::optional<std::u16string> NKBEngineKnowledge::reportedSince(uint64_t number) const {
    const std::lock_guard lock(mutex_);
    if (pushesBeforeLastReport_ < number) {
        return std::nullopt;
    }
    return lastReported_;
}

void NKBEngineKnowledge::fieldStarted() {
    const std::lock_guard lock(mutex_);
    text_ = lastPushed_;
}

std::optional<std::u16string> NKBEngineKnowledge::knownAfter(uint64_t number) const {
    const std::lock_guard lock(mutex_);
    if (number != pushes_) {
        return std::nullopt;
    }
    return text_;
}

std::u16string NKBEngineKnowledge::received(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t units = platform::unicode::codePointAt(text, i).units;
        const bool lone = units == 1 && (platform::unicode::isHighSurrogate(text[i]) ||
                                         platform::unicode::isLowSurrogate(text[i]));
        if (lone) {
            result += u'\ufffd';
        } else {
            result.append(text.substr(i, units));
        }
        i += units;
    }
    return result;
}
