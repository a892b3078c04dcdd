# The LV2 plug-in is built with a patched copy of JUCE's LV2 client in place of the
# original: see each patch in patches/ for why; they are applied in the order given.
include("${CMAKE_CURRENT_LIST_DIR}/PatchJuceSource.cmake")
set(lv2_client_patched "${CMAKE_BINARY_DIR}/generated/lv2-client/juce_LV2_Client.cpp")
gravora_patch_juce_source("${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp"
    "${lv2_client_patched}"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client-host-state-text.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client-announce-restored-values.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client-valid-turtle.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client-parameters-without-port-properties.patch")

# The LV2 wrapper target takes its sources from JUCE's interface library: the patched
# client is its only source (JUCE's own file there only includes the client).
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${lv2_client_patched}")
