# The VST3 plug-in is built with a patched copy of JUCE's VST3 wrapper in place of the
# original, and with a patched copy of the VST3 helpers it includes beside it: see the
# patches named here for why.
include("${CMAKE_CURRENT_LIST_DIR}/PatchJuceSource.cmake")
set(vst3_wrapper_dir "${CMAKE_BINARY_DIR}/generated/vst3-wrapper")
gravora_patch_juce_source("${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp"
    "${vst3_wrapper_dir}/juce_VST3_Wrapper.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3_Wrapper-host-state-bytes.patch")
gravora_patch_juce_source("${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h"
    "${vst3_wrapper_dir}/juce_VST3Common.h"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3Common-bus-mapping-reference.patch")

# The VST3 wrapper target takes its sources from JUCE's interface library: the patched
# wrapper is its only source (JUCE's own file there only includes the wrapper).
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${vst3_wrapper_dir}/juce_VST3_Wrapper.cpp")
