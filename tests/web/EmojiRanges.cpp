// Prints the native build's emoji set as EmojiSet::rangesText writes it, for the browser suite to
// compare with the web build's.
#include <cstdio>

#include "util/EmojiSet.h"

int main() {
    std::puts(EmojiSet::shared().rangesText().c_str());
    return 0;
}
