# Compiles one assembly ahead of time for Mono's full AOT (cmake -P): -DMONO=... -DASSEMBLY=...
# -DMONO_PATH=<folder of the AOT-compiled framework assemblies>. With -DLISTER=AotAssemblies.exe,
# first every framework assembly that ASSEMBLY needs (tools/AotAssemblies.cs) not yet in that
# folder is copied there and compiled, as the README's recipe does by hand. Quiet unless it fails.
function(aot_compile assembly)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "MONO_PATH=${MONO_PATH}" "${MONO}" --aot=full "${assembly}"
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT EXISTS "${assembly}.so")
        message(FATAL_ERROR "mono --aot=full ${assembly} failed (${result}):\n${output}")
    endif()
endfunction()

if(LISTER)
    execute_process(COMMAND "${MONO}" "${LISTER}" "${ASSEMBLY}"
        OUTPUT_VARIABLE needed ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "mono ${LISTER} ${ASSEMBLY} failed (${result}):\n${errors}")
    endif()
    string(REPLACE "\n" ";" needed "${needed}")
    foreach(framework IN LISTS needed)
        if(framework STREQUAL "")
            continue()
        endif()
        get_filename_component(name "${framework}" NAME)
        if(NOT EXISTS "${MONO_PATH}/${name}.so")
            file(COPY "${framework}" DESTINATION "${MONO_PATH}")
            aot_compile("${MONO_PATH}/${name}")
        endif()
    endforeach()
endif()
aot_compile("${ASSEMBLY}")
