# Writes the source that tells the build's date and time, in the compiler's __DATE__ and
# __TIME__ layout ("Apr  3 2023, 21:06:49": the day padded with a blank). The build runs
# it whenever a source of the plug-in changes, so the stamp follows the code while a
# build with nothing to do leaves it (and everything linked with it) alone. A compiler
# cache cannot serve an old stamp: the text is part of the source it hashes.
# SOURCE_DATE_EPOCH, when set, gives the time (in UTC), as it does for the compiler.
#   cmake -DOUTPUT=<file.cpp> -P WriteBuildStamp.cmake
if(NOT OUTPUT)
    message(FATAL_ERROR "OUTPUT is not set")
endif()

set(utc)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(utc UTC)
endif()
string(TIMESTAMP month "%b" ${utc})
string(TIMESTAMP day "%d" ${utc})
string(TIMESTAMP rest "%Y, %H:%M:%S" ${utc})
string(REGEX REPLACE "^0" " " day "${day}")

file(WRITE "${OUTPUT}.tmp"
    "#include \"framework/editor/BuildStamp.h\"\n\n"
    "const char* BuildStamp::dateAndTime()\n{\n    return \"${month} ${day} ${rest}\";\n}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
