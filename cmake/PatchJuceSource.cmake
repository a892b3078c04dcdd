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

# gravora_compile_juce_module_copy(TARGET MODULE DIR [FOLDER...]): TARGET compiles MODULE's
# unity file from a copy in DIR, in place of the original, so that the patched copies
# already made in DIR are included in place of the module's own. The copy's other includes
# are found in the module's folder and in each FOLDER of it given (where a patched copy
# includes a file beside it).
function(gravora_compile_juce_module_copy target module_name dir)
    set(module "${JUCE_MODULES_DIR}/${module_name}")
    set(unity "${module}/${module_name}.cpp")
    file(COPY_FILE "${unity}" "${dir}/${module_name}.cpp" ONLY_IF_DIFFERENT)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${unity}")

    # The target's own folder sees JUCE's unity file as a header, compiled nowhere there.
    set_source_files_properties("${unity}" PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${target} PRIVATE "${dir}/${module_name}.cpp")
    set(options "-iquote;${module}")
    foreach(folder IN LISTS ARGN)
        list(APPEND options "-iquote;${module}/${folder}")
    endforeach()
    set_source_files_properties("${dir}/${module_name}.cpp" PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
