#pragma once

// The data compiled into the plug-in by name: a pointer to its first byte (a zero
// byte, not counted in size, follows it), or null and size 0 when there is no such
// resource or the name is null or empty. Names are matched by hash only.
const char* findEmbeddedResource (const char* name, int& size);
