# JUCE's LV2 hosting, for the hosts in the repository (GravoraHost), is compiled from a
# patched copy of juce_LV2PluginFormat.cpp: see patches/juce_LV2PluginFormat-*.patch
# for why. juce_audio_processors.cpp, which includes it, is copied beside it unchanged and
# compiled in place of the original, whose other includes it finds in JUCE's module folder.
# Only the target named takes the copy (the plug-in hosts nothing).
include("${CMAKE_CURRENT_LIST_DIR}/PatchJuceSource.cmake")

function(gravora_use_patched_lv2_host target)
    set(dir "${CMAKE_BINARY_DIR}/generated/lv2-host")
    gravora_patch_juce_source("${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_LV2PluginFormat.cpp"
        "${dir}/format_types/juce_LV2PluginFormat.cpp"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce_LV2PluginFormat-no-default-bundles.patch"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce_LV2PluginFormat-parameter-scale-points.patch")
    gravora_compile_juce_module_copy(${target} juce_audio_processors "${dir}" format_types)
endfunction()
