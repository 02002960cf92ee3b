#include "bridge/NKBEngineKnowledge.h"

#include <algorithm>
#include <utility>

#include "platform/Unicode.h"
#include "util/Extensions.h"

bool NKBEngineKnowledge::reported(std::u16string_view text, Selection selection) {
    const std::lock_guard lock(mutex_);
    selection_ = selection;
    // Written over the last text, whose room it reuses: a key's report copies nothing more.
    if (!text_) {
        text_.emplace();
    }
    const bool unchanged = receive(text, *text_);
    textIsLastReport_ = true;
    pushesBeforeLastReport_ = pushes_;
    return unchanged;
}

bool NKBEngineKnowledge::lastReportIs(std::u16string_view text) const {
    const std::lock_guard lock(mutex_);
    const auto& last = textIsLastReport_ ? text_ : lastReported_;
    return last && Extensions::isEqualToString(*last, text);
}

void NKBEngineKnowledge::keepLastReport() {
    if (textIsLastReport_) {
        lastReported_ = text_;
        textIsLastReport_ = false;
    }
}

std::optional<std::u16string> NKBEngineKnowledge::reportedSince(uint64_t number) const {
    const std::lock_guard lock(mutex_);
    if (pushesBeforeLastReport_ < number) {
        return std::nullopt;
    }
    return textIsLastReport_ ? text_ : lastReported_;
}

void NKBEngineKnowledge::fieldStarted() {
    const std::lock_guard lock(mutex_);
    keepLastReport();
    text_ = lastPushed_;
    selection_ = lastPushedSelection_;
}

std::optional<std::u16string> NKBEngineKnowledge::knownAfter(uint64_t number) const {
    const std::lock_guard lock(mutex_);
    if (number != pushes_) {
        return std::nullopt;
    }
    return text_;
}

std::u16string NKBEngineKnowledge::received(std::u16string_view text) {
    std::u16string result;
    static_cast<void>(receive(text, result));
    return result;
}

bool NKBEngineKnowledge::receive(std::u16string_view text, std::u16string& result) {
    const auto special = [](char16_t unit) {
        // U+0000 or a surrogate, tested without branches.
        return (unit == u'\0') | ((unit & 0xF800) == 0xD800);
    };
    // Runs of units that cross the boundary unchanged are copied whole, a stretch at a time, so
    // that each unit is read from memory once, by the search, and copied from the cache.
    constexpr size_t stretch = 4096;
    result.clear();
    bool unchanged = true;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = std::min(text.size(), i + stretch);
        const size_t next = Extensions::findUnit(text.substr(0, end), i, special);
        result.append(text.substr(i, next - i));
        i = next;
        if (i == end) {
            continue;
        }
        if (text[i] == u'\0') {
            return false;
        }
        const size_t units = platform::unicode::codePointAt(text, i).units;
        if (units == 1) {
            result += u'\ufffd';
            unchanged = false;
        } else {
            result.append(text.substr(i, units));
        }
        i += units;
    }
    return unchanged;
}
