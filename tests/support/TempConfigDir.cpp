/*
 * Creates a unique folder, saves the two environment variables and redirects them into it; the
 * destructor puts them back and deletes the folder. The environment belongs to the whole process,
 * so overlapping instances must end in reverse order.
 */
#include "support/TempConfigDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport
{
namespace
{
// False means unset and leaves value alone; a variable set to nothing gives true, so restoreEnv
// can tell the two apart.
bool readEnv (const char* name, juce::String& value)
{
    const char* text = std::getenv (name);
    if (text == nullptr)
        return false;
    value = juce::String::fromUTF8 (text);
    return true;
}

void restoreEnv (const char* name, bool had, const juce::String& value)
{
    if (had)
        setenv (name, value.toRawUTF8(), 1);
    else
        unsetenv (name);
}
} // namespace

TempConfigDir::TempConfigDir()
{
    // mkdtemp, not a "nonexistent child" name: CTest runs tests in parallel processes,
    // which would otherwise pick, and later delete, the same folder.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("gravora-test-XXXXXX").getFullPathName().toStdString();
    // mkdtemp overwrites the X's in place, so pattern then holds the real name. A throw here
    // leaves the environment untouched.
    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder");
    folder = juce::File (pattern);
    configHome().createDirectory();
    home().createDirectory();

    hadConfigHome = readEnv ("XDG_CONFIG_HOME", previousConfigHome);
    hadHome = readEnv ("HOME", previousHome);
    setenv ("XDG_CONFIG_HOME", configHome().getFullPathName().toRawUTF8(), 1);
    setenv ("HOME", home().getFullPathName().toRawUTF8(), 1);
}

TempConfigDir::~TempConfigDir()
{
    restoreEnv ("XDG_CONFIG_HOME", hadConfigHome, previousConfigHome);
    restoreEnv ("HOME", hadHome, previousHome);
    folder.deleteRecursively();
}
} // namespace testsupport
