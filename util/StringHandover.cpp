// Text crossing the engine boundary: platform text (UTF-16) to and from NUL-terminated UTF-8.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "util/Extensions.h"
#include "util/UnityStringEncoder.h"
#include "util/Utf.h"

namespace {

#ifdef NKB_COUNT_TEXT_BUFFERS
std::atomic<int64_t> outstandingBuffers{0};
#endif

void countBuffer([[maybe_unused]] int64_t change) {
#ifdef NKB_COUNT_TEXT_BUFFERS
    outstandingBuffers.fetch_add(change, std::memory_order_relaxed);
#endif
}

}  // namespace

char* UnityStringEncoder::toUnityString(std::u16string_view text) {
    const auto length = Utf::toUtf8Replacing(text, buffer_);
    if (!length) {
        return nullptr;
    }
    // U+0000 is the only code point whose UTF-8 form holds a zero byte: the copy ends there, as
    // a C string does.
    const size_t bytes = std::strlen(buffer_.data());
    auto* const copy = static_cast<char*>(std::malloc(bytes + 1));
    if (copy != nullptr) {
        std::memcpy(copy, buffer_.data(), bytes + 1);
        countBuffer(1);
    }
    return copy;
}

namespace Extensions {

char* toUnityString(std::u16string_view text) {
    return UnityStringEncoder().toUnityString(text);
}

void freeUnityString(void* buffer) {
    if (buffer != nullptr) {
        countBuffer(-1);
        std::free(buffer);
    }
}

int64_t unityStringsOutstanding() {
#ifdef NKB_COUNT_TEXT_BUFFERS
    return outstandingBuffers.load(std::memory_order_relaxed);
#else
    return -1;
#endif
}

std::optional<std::u16string> fromUnityString(const char* utf8) {
    if (utf8 == nullptr) {
        return std::u16string();
    }
    return Utf::toUtf16(utf8);
}

std::u16string fromUnityStringReplacing(const char* utf8) {
    if (utf8 == nullptr) {
        return std::u16string();
    }
    return Utf::toUtf16Replacing(utf8);
}

}  // namespace Extensions
