#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Makes the engine's copies of platform text (see Extensions::toUnityString) through one
// conversion buffer that is kept from copy to copy: each text is transcoded once, then copied into
// a malloc'd buffer of exactly its size. The buffer grows to the largest text seen. Not
// thread-safe: one encoder per thread (release and copiesOutstanding: any thread).
class UnityStringEncoder {
  public:
    // A fresh malloc'd NUL-terminated UTF-8 copy of the text, owned by the caller, as
    // Extensions::toUnityString makes it.
    char* toUnityString(std::u16string_view text);

    // Frees a copy that an encoder made; null is allowed.
    static void release(void* copy);

    // The copies made and not yet released, in a build that counts them (NKB_COUNT_TEXT_BUFFERS);
    // -1 in a build that does not.
    static int64_t copiesOutstanding();

  private:
    std::string buffer_;
};
