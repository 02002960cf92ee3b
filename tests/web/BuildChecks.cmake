# The web build's own ctest checks (`ctest --test-dir build-web`, run by scripts/test-web.sh): the
# build installed and used through find_package(nkb) by a game compiled with emscripten, and the
# npm package packed, installed, bundled and played in Chromium (it needs node, npm and the npm
# registry, or npm's cache).
enable_testing()
add_test(NAME packaging.web-install
    COMMAND ${CMAKE_COMMAND} -DMODE=web-install "-DNKB_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "-DNKB_BUILD_DIR=${PROJECT_BINARY_DIR}" "-DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}"
        "-DWORK_DIR=${PROJECT_BINARY_DIR}/packaging/web-install"
        -P "${PROJECT_SOURCE_DIR}/tests/packaging/CheckConsumer.cmake")
add_test(NAME package.npm
    COMMAND node "${PROJECT_SOURCE_DIR}/tests/web/package/check.mjs" --package "${NKB_NPM_DIR}")
# Emscripten's optimiser loads Debian's node modules (scripts/env-web.sh).
set_tests_properties(packaging.web-install package.npm PROPERTIES TIMEOUT 900
    ENVIRONMENT "NODE_PATH=/usr/share/nodejs;EMSDK_PYTHON=/usr/bin/python3")
