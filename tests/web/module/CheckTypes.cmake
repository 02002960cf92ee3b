# Type-checks the module's TypeScript declarations with TypeScript's compiler under --strict: the
# typed example game and the declarations' refusals (TypeChecks.ts), each beside a copy of the
# declarations, where a game keeps them.
# cmake -DTSC=... -DDECLARATIONS=... -DWORK_DIR=... -DSOURCES="a.ts;b.ts" -P CheckTypes.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY ${DECLARATIONS} ${SOURCES} DESTINATION "${WORK_DIR}")
set(_staged "")
foreach(source IN LISTS SOURCES)
    get_filename_component(_name "${source}" NAME)
    list(APPEND _staged "${WORK_DIR}/${_name}")
endforeach()
execute_process(
    COMMAND "${TSC}" --strict --noEmit --target es2022 --module es2022 --moduleResolution node
        --lib es2022,dom ${_staged}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "tsc --strict found errors in the declarations or their users")
endif()
message(STATUS "tsc --strict: the declarations and ${_staged} check")
