/* Links the bridge and calls it through its C ABI. */
#include <nkb/nkb.h>

int main(void) { return NKBAbiVersion() == NKB_ABI_VERSION ? 0 : 1; }
