# The LV2 plug-in is built with a patched copy of JUCE's LV2 client in place of the
# original: see each patch in patches/ for why. The patches are applied in order, and the
# copy is made again at every configure and written only when it changed, so that nothing
# is rebuilt for nothing; a patch that no longer applies to the installed JUCE stops the
# configure.
set(lv2_client_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
set(lv2_client_patches
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client-host-state-text.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client-valid-turtle.patch")
set(lv2_client_dir "${CMAKE_BINARY_DIR}/generated/lv2-client")
set(lv2_client_patched "${lv2_client_dir}/juce_LV2_Client.cpp")

find_program(GRAVORA_PATCH_PROGRAM patch REQUIRED)
file(MAKE_DIRECTORY "${lv2_client_dir}")
file(COPY_FILE "${lv2_client_source}" "${lv2_client_patched}.staged")
foreach(lv2_client_patch IN LISTS lv2_client_patches)
    execute_process(
        COMMAND "${GRAVORA_PATCH_PROGRAM}" --batch --silent --fuzz=0 --reject-file=-
                --output=${lv2_client_patched}.next "${lv2_client_patched}.staged" "${lv2_client_patch}"
        RESULT_VARIABLE patch_result
        OUTPUT_VARIABLE patch_output
        ERROR_VARIABLE patch_output)
    if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "The patch ${lv2_client_patch} no longer applies to ${lv2_client_source}: "
                            "check the lines it changes in the new JUCE and renew the patch.\n${patch_output}")
    endif()
    file(RENAME "${lv2_client_patched}.next" "${lv2_client_patched}.staged")
endforeach()
file(COPY_FILE "${lv2_client_patched}.staged" "${lv2_client_patched}" ONLY_IF_DIFFERENT)
file(REMOVE "${lv2_client_patched}.staged")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${lv2_client_source}" ${lv2_client_patches})

# The LV2 wrapper target takes its sources from JUCE's interface library: the patched
# client is its only source (JUCE's own file there only includes the client).
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${lv2_client_patched}")
