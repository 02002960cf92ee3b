/* Links the bridge and calls it through its C ABI. */
#include <nkb/nkb.h>

int consumer_frames_equal(void);

int main(void) {
    return NKBAbiVersion() == NKB_ABI_VERSION && consumer_frames_equal() ? 0 : 1;
}
