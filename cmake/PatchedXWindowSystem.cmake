# JUCE's X window system is compiled from a patched copy of juce_linux_XWindowSystem.cpp
# in every target that compiles juce_gui_basics (the plug-in's shared code and GravoraHost):
# see patches/juce_linux_XWindowSystem-no-guessed-display.patch for why.
# juce_gui_basics.cpp, which includes it, is copied beside it unchanged and compiled in
# place of the original, whose other includes it finds in JUCE's module folder.
include("${CMAKE_CURRENT_LIST_DIR}/PatchJuceSource.cmake")

function(gravora_use_patched_x_window_system target)
    set(dir "${CMAKE_BINARY_DIR}/generated/gui-basics")
    gravora_patch_juce_source("${JUCE_MODULES_DIR}/juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp"
        "${dir}/native/x11/juce_linux_XWindowSystem.cpp"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce_linux_XWindowSystem-no-guessed-display.patch")
    gravora_compile_juce_module_copy(${target} juce_gui_basics "${dir}")
endfunction()
