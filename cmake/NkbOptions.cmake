# Compiler settings shared by every target of the project.

set(NKB_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
set(NKB_C_WARNING_FLAGS -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports false overlaps inside std::string's operator+ when optimising (GCC bug
    # 105651), which would break optimised builds with warnings as errors.
    list(APPEND NKB_WARNING_FLAGS -Wno-restrict)
endif()

if(NKB_SANITIZE)
    list(JOIN NKB_SANITIZE "," _nkb_sanitizers)
    add_compile_options(-fsanitize=${_nkb_sanitizers} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${_nkb_sanitizers})
    if("address" IN_LIST NKB_SANITIZE OR "undefined" IN_LIST NKB_SANITIZE)
        add_compile_options(-fno-sanitize-recover=all)
    endif()
endif()

# nkb_target_defaults(target): warnings (as errors when asked) for one of our own targets.
function(nkb_target_defaults target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:${NKB_WARNING_FLAGS}>
        $<$<COMPILE_LANGUAGE:C>:${NKB_C_WARNING_FLAGS}>)
    if(NKB_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
