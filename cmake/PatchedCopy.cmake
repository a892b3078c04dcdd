# A patched copy of one of JUCE's files, made in the build tree at every configure and
# written only when it changed, so that nothing is rebuilt for nothing. A patch that no
# longer applies to the installed JUCE stops the configure with what to look at (hint).
find_program(GRAVORA_PATCH_PROGRAM patch REQUIRED)

function(gravora_patched_copy source patch output hint)
    get_filename_component(dir "${output}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    execute_process(
        COMMAND "${GRAVORA_PATCH_PROGRAM}" --batch --silent --fuzz=0 --reject-file=-
                --output=${output}.staged "${source}" "${patch}"
        RESULT_VARIABLE patch_result
        OUTPUT_VARIABLE patch_output
        ERROR_VARIABLE patch_output)
    if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "The patch ${patch} no longer applies to ${source}: ${hint} and renew the patch.\n"
                            "${patch_output}")
    endif()
    file(COPY_FILE "${output}.staged" "${output}" ONLY_IF_DIFFERENT)
    file(REMOVE "${output}.staged")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}" "${patch}")
endfunction()
