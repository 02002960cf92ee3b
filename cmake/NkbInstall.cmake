# Install rules: `cmake --install` makes the bridge usable with find_package(nkb).
include(CMakePackageConfigHelpers)

install(TARGETS nkb nkb_platform EXPORT nkbTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The simulated phone's C interface lives only in the managed hosts' libnkb.so, which is not
# installed: its header stays out of the package too; so does the web platform's start outside
# the web build.
if(EMSCRIPTEN)
    set(_nkb_other_platform_header nkb_simulator.h)
else()
    set(_nkb_other_platform_header nkb_web.h)
endif()
install(DIRECTORY include/nkb DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    PATTERN nkb_simulator.h EXCLUDE
    PATTERN ${_nkb_other_platform_header} EXCLUDE)
# The simulated phone's own headers (platform/sim/) go with its libraries, which are not
# installed either.
foreach(dir util validation input bridge platform)
    install(DIRECTORY ${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nkb
        FILES_MATCHING PATTERN "*.h"
        PATTERN sim EXCLUDE)
endforeach()

if(EMSCRIPTEN)
    # The web platform's JavaScript library, which nkb::platform's link options name there.
    install(FILES ${NKB_WEB_JS_LIBRARIES} DESTINATION ${CMAKE_INSTALL_DATADIR}/nkb)
endif()

install(EXPORT nkbTargets NAMESPACE nkb:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/nkb)
configure_package_config_file(cmake/nkbConfig.cmake.in
    "${CMAKE_CURRENT_BINARY_DIR}/nkbConfig.cmake"
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/nkb)
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/nkbConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/nkbConfig.cmake"
    "${CMAKE_CURRENT_BINARY_DIR}/nkbConfigVersion.cmake"
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/nkb)
