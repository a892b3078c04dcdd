# The readers of what comes from outside the binary: the XML reader (expat), UTF-8 text,
# regular files opened once, file status, real paths, and the checks of state chunks and
# block texts; with them the staged write that replaces the files they read. One list, compiled as an object library that the plug-in, the hosts (the
# render tool and the integration suite) and the fuzz targets link, so every program reads
# outside bytes with the same code. The objects need only juce_core's headers; the JUCE
# they call is the one the program that links them compiles.
set(GRAVORA_OUTSIDE_INPUT_SOURCES
    framework/core/BlockText.cpp
    framework/core/ExternalXml.cpp
    framework/core/StateChunk.cpp
    framework/core/Utf8Text.cpp
    platform/FileStatus.cpp
    platform/RealPath.cpp
    platform/RegularFileReader.cpp
    platform/RegularFileStream.cpp
    platform/StagedFile.cpp)
list(TRANSFORM GRAVORA_OUTSIDE_INPUT_SOURCES PREPEND "${PROJECT_SOURCE_DIR}/")

# A library of the readers named name, of type OBJECT or STATIC. The plug-in and the hosts
# take the objects into their own archives, which hold the JUCE the readers call; the
# ThreadSanitizer tests make their own, instrumented and STATIC, so that only the readers
# they call are linked (the state chunk's writer needs JUCE's plug-in classes).
function(gravora_add_outside_input name type)
    add_library(${name} ${type} ${GRAVORA_OUTSIDE_INPUT_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_include_directories(${name} SYSTEM PRIVATE "$<TARGET_PROPERTY:juce::juce_core,INTERFACE_INCLUDE_DIRECTORIES>")
    target_compile_definitions(${name} PRIVATE JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        "$<TARGET_PROPERTY:juce::juce_core,INTERFACE_COMPILE_DEFINITIONS>")
    target_link_libraries(${name} PUBLIC PkgConfig::EXPAT)
endfunction()

gravora_add_outside_input(GravoraOutsideInput OBJECT)
