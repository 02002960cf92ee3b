#include "util/UnityStringEncoder.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "util/Utf.h"

namespace {

#ifdef NKB_COUNT_TEXT_BUFFERS
std::atomic<int64_t> outstandingCopies{0};
#endif

void countCopy([[maybe_unused]] int64_t change) {
#ifdef NKB_COUNT_TEXT_BUFFERS
    outstandingCopies.fetch_add(change, std::memory_order_relaxed);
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
        countCopy(1);
    }
    return copy;
}

void UnityStringEncoder::release(void* copy) {
    if (copy != nullptr) {
        countCopy(-1);
        std::free(copy);
    }
}

int64_t UnityStringEncoder::copiesOutstanding() {
#ifdef NKB_COUNT_TEXT_BUFFERS
    return outstandingCopies.load(std::memory_order_relaxed);
#else
    return -1;
#endif
}
