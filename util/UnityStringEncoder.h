#pragma once

#include <string>
#include <string_view>

// Makes the engine's copies of platform text (see Extensions::toUnityString) through one
// conversion buffer that is kept from copy to copy: each text is transcoded once, then copied into
// a malloc'd buffer of exactly its size. The buffer grows to the largest text seen. Not
// thread-safe: one encoder per thread.
class UnityStringEncoder {
  public:
    // A fresh malloc'd NUL-terminated UTF-8 copy of the text, owned by the caller, as
    // Extensions::toUnityString makes it.
    char* toUnityString(std::u16string_view text);

  private:
    std::string buffer_;
};
