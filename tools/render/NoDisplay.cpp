#include "NoDisplay.h"

#include <cstdlib>

namespace NoDisplay
{
namespace
{
// Xlib takes a display name with a ':' in it, or a socket's path (one beginning with '/');
// any other it refuses as it reads it, with no connection tried.
const char* const refusedName = "none";
} // namespace

void forThisProcess() { ::setenv ("DISPLAY", refusedName, 1); }
} // namespace NoDisplay
