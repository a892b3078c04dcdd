# gravora_patch_juce_source(SOURCE OUTPUT PATCH...): copies a source of the installed JUCE
# to OUTPUT in the build tree with the patches applied in the order given (each patch
# file says why). The copy is made again at every configure and written only when it
# changed, so that nothing is rebuilt for nothing; a patch that no longer applies to the
# installed JUCE stops the configure.
find_program(GRAVORA_PATCH_PROGRAM patch REQUIRED)

function(gravora_patch_juce_source source output)
    get_filename_component(output_dir "${output}" DIRECTORY)
    file(MAKE_DIRECTORY "${output_dir}")
    set(staged "${output}.staged")
    file(COPY_FILE "${source}" "${staged}")
    foreach(patch_file IN LISTS ARGN)
        execute_process(
            COMMAND "${GRAVORA_PATCH_PROGRAM}" --batch --silent --fuzz=0 --no-backup-if-mismatch
                    --reject-file=- "${staged}" "${patch_file}"
            RESULT_VARIABLE patch_result
            OUTPUT_VARIABLE patch_output
            ERROR_VARIABLE patch_output)
        if(NOT patch_result EQUAL 0)
            file(REMOVE "${staged}")
            message(FATAL_ERROR "The patch ${patch_file} no longer applies to ${source}: "
                                "check what it mends in the new JUCE and renew it.\n${patch_output}")
        endif()
    endforeach()
    file(COPY_FILE "${staged}" "${output}" ONLY_IF_DIFFERENT)
    file(REMOVE "${staged}")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}" ${ARGN})
endfunction()
