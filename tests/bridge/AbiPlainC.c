/* Compiled as C99: the public header must be plain C. */
#include <nkb/nkb.h>

int32_t nkbPlainCAbiVersion(void) { return NKBAbiVersion(); }
