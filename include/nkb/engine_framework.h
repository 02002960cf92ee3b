/*
 * engine_framework.h: what the host executable expects of the engine framework it launches.
 *
 * The engine is not part of the host executable. It ships as a shared library inside the
 * application bundle, the folder that holds the host executable:
 *
 *     <bundle>/nkb-host                                          the host executable
 *     <bundle>/Frameworks/UnityFramework.framework/UnityFramework  the engine framework
 *
 * At process start the host opens that library (unless it is loaded already), calls its exported
 * function NKBEngineFrameworkGetInstance for the engine framework object, tells the object where
 * the host executable's image lies when the engine has not started yet, and hands the process
 * with its arguments over to runUIApplicationMain on the main thread. When that returns, the
 * process exits with status 0. If the library cannot be loaded, lacks the function, or gives no
 * object or an object without runUIApplicationMain, the host writes one line naming the path
 * and the reason to standard error and exits with status 1.
 *
 * The engine framework may call every NKB function of <nkb/nkb.h>: the host exports them.
 *
 * Compatibility: the layout of NKBEngineFramework never changes. Further operations would come
 * with a new structure returned by a new function; the host keeps calling this one.
 */
#ifndef NKB_ENGINE_FRAMEWORK_H
#define NKB_ENGINE_FRAMEWORK_H

#include <nkb/nkb.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NKBEngineFramework NKBEngineFramework;

/*
 * The engine framework object. Each operation receives the object it was read from, so an engine
 * may embed this structure at the start of an object of its own. The host calls the operations
 * on the main thread, in this order, each at most once.
 */
struct NKBEngineFramework {
    /* The engine's application controller, or NULL while the engine has not started. A NULL
     * operation counts as answering NULL. */
    void* (*appController)(NKBEngineFramework* self);

    /* The address of the host executable's own ELF header. Called only when appController
     * answered NULL, and before runUIApplicationMain. A NULL operation is not called. */
    void (*setExecuteHeader)(NKBEngineFramework* self, const void* header);

    /* Runs the application on the calling (main) thread. argc and argv are main's own, untouched:
     * argv[0] is the host executable as it was started, argv[argc] is NULL. Required. */
    void (*runUIApplicationMain)(NKBEngineFramework* self, int argc, char** argv);
};

/* The name under which the host looks the function up in the engine framework. */
#define NKB_ENGINE_FRAMEWORK_GET_INSTANCE "NKBEngineFrameworkGetInstance"

typedef NKBEngineFramework* (*NKBEngineFrameworkGetInstanceFunction)(void);

/*
 * Exported by the engine framework: its engine framework object, which must stay valid for the
 * rest of the process, or NULL when the engine cannot run.
 */
NKB_EXPORT NKBEngineFramework* NKBEngineFrameworkGetInstance(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_ENGINE_FRAMEWORK_H */
