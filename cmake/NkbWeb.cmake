# Dependencies of the web build (emscripten). Included by the top-level CMakeLists.txt.

# The host's nlohmann JSON headers, seen through a folder of their own so that the rest of the
# host's include directory stays out of the cross build.
find_path(NKB_HOST_JSON_INCLUDE_DIR nlohmann/json.hpp
    PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_nkb_json_dir "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${_nkb_json_dir}")
file(CREATE_LINK "${NKB_HOST_JSON_INCLUDE_DIR}/nlohmann" "${_nkb_json_dir}/nlohmann" SYMBOLIC)
# Imported, as find_package would make them, so that the installed package names them and its
# config can stand in for both (nothing of them is needed once the bridge is compiled).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_nkb_json_dir}")

# Without pthreads, std::mutex and friends are single-threaded stand-ins.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The host's C++ compiler, for the generator of the Unicode tables (it uses the host's ICU).
find_program(NKB_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# No C++ exception is caught on the web: catching them costs every call that may unwind a wrapper
# through JavaScript, a good third of the module. Nothing the bridge reports depends on a throw:
# where the platform would throw, the bridge checks first (emscripten's default leaves any throw
# uncaught). Size matters more than speed for the download: -Oz.
string(REPLACE "-O3" "-Oz" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-Oz" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
# Link-time optimisation drops and folds across the bridge, the platform and the system libraries
# (emscripten links its LTO builds of them). The static libraries hold LLVM bitcode then, for the
# emscripten that made them.
add_compile_options(-flto)
add_link_options(-flto)
# For the same reason the JSON library does not build exceptions it could only throw uncaught: its
# parser reports through a discarded value, and the bridge checks every type before it reads.
add_compile_definitions(JSON_NOEXCEPTION)
