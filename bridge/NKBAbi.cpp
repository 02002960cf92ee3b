// The public C ABI. Each entry point forwards to the keyboard controller.
#include <cstdlib>

#include <nkb/nkb.h>

extern "C" {

void NKBFree(void* buffer) {
    std::free(buffer);
}

int32_t NKBAbiVersion(void) {
    return NKB_ABI_VERSION;
}

}  // extern "C"
