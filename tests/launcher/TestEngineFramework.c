/*
 * A tiny engine framework for the launcher tests. It writes what the host does with it to
 * standard output, one line per call. Variants, chosen when it is compiled:
 *   NKB_TEST_ENGINE_STARTED           appController answers a controller
 *   NKB_TEST_ENGINE_WITHOUT_INSTANCE  NKBEngineFrameworkGetInstance is not exported
 *   NKB_TEST_ENGINE_NULL_INSTANCE     NKBEngineFrameworkGetInstance answers NULL
 *   NKB_TEST_ENGINE_WITHOUT_RUN       the object has no runUIApplicationMain
 * It is plain C to show that an engine built as C can implement the interface.
 */
#define _GNU_SOURCE
#include <link.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <nkb/engine_framework.h>

static void report(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vprintf(format, arguments);
    va_end(arguments);
    putchar('\n');
    fflush(stdout);
}

#ifdef NKB_TEST_ENGINE_STARTED
static int controller;
static void* const appControllerAnswer = &controller;
#else
static void* const appControllerAnswer = NULL;
#endif

static void* appController(NKBEngineFramework* self) {
    (void)self;
    report("appController: %s", appControllerAnswer != NULL ? "controller" : "none");
    return appControllerAnswer;
}

/* The first object that the dynamic linker lists is the main program: the host executable. */
static int findMainProgramHeader(struct dl_phdr_info* info, size_t size, void* result) {
    ElfW(Half) i;
    (void)size;
    for (i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
        if (segment->p_type == PT_LOAD && segment->p_offset == 0) {
            *(uintptr_t*)result = info->dlpi_addr + segment->p_vaddr;
        }
    }
    return 1;
}

static void setExecuteHeader(NKBEngineFramework* self, const void* header) {
    uintptr_t mainProgramHeader = 0;
    (void)self;
    dl_iterate_phdr(findMainProgramHeader, &mainProgramHeader);
    if ((uintptr_t)header != mainProgramHeader) {
        report("setExecuteHeader: not the host executable's image");
    } else if (memcmp(header,
                      "\x7f"
                      "ELF",
                      4) != 0) {
        report("setExecuteHeader: host executable's image without ELF magic");
    } else {
        report("setExecuteHeader: ELF header of the host executable");
    }
}

/* Prints the argument between quotes, with backslash, quote and control bytes as \xNN. */
static void reportArgument(int index, const char* argument) {
    const unsigned char* byte;
    printf("argv[%d]=\"", index);
    for (byte = (const unsigned char*)argument; *byte != 0; ++byte) {
        if (*byte < 0x20 || *byte == '\\' || *byte == '"') {
            printf("\\x%02x", *byte);
        } else {
            putchar(*byte);
        }
    }
    report("\"");
}

static void runUIApplicationMain(NKBEngineFramework* self, int argc, char** argv) {
    int i;
    (void)self;
    report("runUIApplicationMain: argc=%d", argc);
    for (i = 0; i < argc; ++i) {
        reportArgument(i, argv[i]);
    }
    report("argv[%d]=%s", argc, argv[argc] == NULL ? "NULL" : "not NULL");
}

static NKBEngineFramework engine = {appController, setExecuteHeader, runUIApplicationMain};

#ifdef NKB_TEST_ENGINE_WITHOUT_INSTANCE
/* Exported under a name that the host does not look up. */
#define GET_INSTANCE NKBEngineFrameworkInstance
#else
#define GET_INSTANCE NKBEngineFrameworkGetInstance
#endif

NKB_EXPORT NKBEngineFramework* GET_INSTANCE(void) {
#ifdef NKB_TEST_ENGINE_WITHOUT_RUN
    engine.runUIApplicationMain = NULL;
#endif
#ifdef NKB_TEST_ENGINE_NULL_INSTANCE
    (void)engine;
    return NULL;
#else
    return &engine;
#endif
}
