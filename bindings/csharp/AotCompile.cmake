# Compiles one assembly ahead of time for Mono's full AOT (cmake -P): -DMONO=... -DASSEMBLY=...
# -DMONO_PATH=<folder of the AOT-compiled framework assemblies>. Quiet unless it fails.
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "MONO_PATH=${MONO_PATH}" "${MONO}" --aot=full "${ASSEMBLY}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${ASSEMBLY}.so")
    message(FATAL_ERROR "mono --aot=full ${ASSEMBLY} failed (${result}):\n${output}")
endif()
