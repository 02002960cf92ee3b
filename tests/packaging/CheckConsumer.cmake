# Builds and runs the consumer project against the bridge, either installed (MODE install) or
# added as a subdirectory (MODE subdirectory). Arguments: MODE, NKB_SOURCE_DIR, NKB_BUILD_DIR,
# WORK_DIR, and CONSUMER_FLAGS for the consumer's compiler and linker. MODE web-install: the web
# build (NKB_BUILD_DIR made with emscripten, TOOLCHAIN its toolchain file) installed, and the C++
# game example built against it with find_package(nkb) (a page, so it is built, not run here:
# the browser suite plays the same game built beside the bridge).
#
# Every run installs afresh and configures the consumer afresh (no cache from an earlier run),
# but keeps the consumer's build tree, so that what did not change is not compiled again.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
endfunction()

set(consumer "${NKB_SOURCE_DIR}/tests/packaging/consumer")
set(build "${WORK_DIR}/build")
file(REMOVE "${build}/CMakeCache.txt" "${build}/consumer")
set(flags "-DCMAKE_C_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
if(MODE STREQUAL "web-install")
    file(REMOVE_RECURSE "${WORK_DIR}/prefix" "${build}/site")
    run(${CMAKE_COMMAND} --install "${NKB_BUILD_DIR}" --prefix "${WORK_DIR}/prefix")
    # The toolchain looks for packages only under its own root: the package's folder is named.
    run(${CMAKE_COMMAND} -S "${NKB_SOURCE_DIR}/examples/web-cpp-game" -B "${build}" -G Ninja
        "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" -DCMAKE_BUILD_TYPE=Release
        "-Dnkb_DIR=${WORK_DIR}/prefix/lib/cmake/nkb")
    run(${CMAKE_COMMAND} --build "${build}")
    foreach(file game.js game.wasm index.html)
        if(NOT EXISTS "${build}/site/${file}")
            message(FATAL_ERROR "the game built against the installed bridge has no ${file}")
        endif()
    endforeach()
    file(READ "${build}/site/game.js" game)
    # The platform's JavaScript library, found through the installed package, is linked in.
    if(NOT game MATCHES "nkb_dom_start")
        message(FATAL_ERROR "game.js lacks the web platform's JavaScript library")
    endif()
    return()
elseif(MODE STREQUAL "install")
    file(REMOVE_RECURSE "${WORK_DIR}/prefix")
    run(${CMAKE_COMMAND} --install "${NKB_BUILD_DIR}" --prefix "${WORK_DIR}/prefix")
    run(${CMAKE_COMMAND} -S "${consumer}" -B "${build}" -G Ninja ${flags}
        "-DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix")
else()
    # The bridge's sources are compiled one by one by its own build; here they are compiled
    # as one unit per library, which takes a fraction of the time.
    run(${CMAKE_COMMAND} -S "${consumer}" -B "${build}" -G Ninja ${flags}
        "-DNKB_SOURCE_DIR=${NKB_SOURCE_DIR}" -DCMAKE_UNITY_BUILD=ON
        -DCMAKE_UNITY_BUILD_BATCH_SIZE=0)
endif()
run(${CMAKE_COMMAND} --build "${build}" --target consumer)
run("${build}/consumer")
