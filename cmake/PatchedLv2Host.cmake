# JUCE's LV2 hosting, for the hosts in the repository (GravoraHost), is compiled from a
# patched copy of juce_LV2PluginFormat.cpp: see patches/juce_LV2PluginFormat-*.patch
# for why. juce_audio_processors.cpp, which includes it, is copied beside it unchanged and
# compiled in place of the original, whose other includes it finds in JUCE's module folder.
# Only the target named takes the copy (the plug-in hosts nothing).
include("${CMAKE_CURRENT_LIST_DIR}/PatchJuceSource.cmake")

function(gravora_use_patched_lv2_host target)
    set(module "${JUCE_MODULES_DIR}/juce_audio_processors")
    set(dir "${CMAKE_BINARY_DIR}/generated/lv2-host")
    gravora_patch_juce_source("${module}/format_types/juce_LV2PluginFormat.cpp"
        "${dir}/format_types/juce_LV2PluginFormat.cpp"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce_LV2PluginFormat-no-default-bundles.patch"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce_LV2PluginFormat-parameter-scale-points.patch")
    file(COPY_FILE "${module}/juce_audio_processors.cpp" "${dir}/juce_audio_processors.cpp" ONLY_IF_DIFFERENT)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${module}/juce_audio_processors.cpp")

    # The target's own folder sees JUCE's unity file as a header, compiled nowhere there.
    set_source_files_properties("${module}/juce_audio_processors.cpp" PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${target} PRIVATE "${dir}/juce_audio_processors.cpp")
    set_source_files_properties("${dir}/juce_audio_processors.cpp" PROPERTIES
        COMPILE_OPTIONS "-iquote;${module};-iquote;${module}/format_types")
endfunction()
