# Builds and runs the consumer project against the bridge, either installed (MODE install) or
# added as a subdirectory (MODE subdirectory). Arguments: MODE, NKB_SOURCE_DIR, NKB_BUILD_DIR,
# WORK_DIR, and CONSUMER_FLAGS for the consumer's compiler and linker.
file(REMOVE_RECURSE "${WORK_DIR}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
endfunction()

set(consumer "${NKB_SOURCE_DIR}/tests/packaging/consumer")
set(flags "-DCMAKE_C_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
if(MODE STREQUAL "install")
    run(${CMAKE_COMMAND} --install "${NKB_BUILD_DIR}" --prefix "${WORK_DIR}/prefix")
    run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/build" -G Ninja ${flags}
        "-DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix")
else()
    run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/build" -G Ninja ${flags}
        "-DNKB_SOURCE_DIR=${NKB_SOURCE_DIR}")
endif()
run(${CMAKE_COMMAND} --build "${WORK_DIR}/build" --target consumer)
run("${WORK_DIR}/build/consumer")
