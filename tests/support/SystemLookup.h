#pragma once

namespace testsupport
{
// The C library starts the threads of its asynchronous name lookup past ThreadSanitizer's
// thread hooks, and the sanitizer's allocator then fails in them: looking a name up (a
// numeric address needs no lookup) cannot run in that build.
#if defined(__SANITIZE_THREAD__)
constexpr bool systemLookupCanRun = false;
#else
constexpr bool systemLookupCanRun = true;
#endif
} // namespace testsupport
