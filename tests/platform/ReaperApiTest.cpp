/*
 * Loads the API table from a made-up host that offers two functions, and checks the bytes of the
 * interface id. The host is a map from name to stub address; the lookup given to load records each
 * name and answers null for names the map lacks.
 */
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/ReaperApi.h"

namespace
{
double cursorPosition() { return 12.5; }
int audioIsRunning() { return 1; }
} // namespace

TEST (ReaperApi, LoadResolvesOnlyTheFunctionsTheHostHas)
{
    const std::map<std::string, void*> host {
        { "GetCursorPosition", reinterpret_cast<void*> (&cursorPosition) },
        { "Audio_IsRunning", reinterpret_cast<void*> (&audioIsRunning) },
    };
    std::vector<std::string> asked;

    platform::ReaperApi api;
    api.load ([&] (const char* name) -> void* {
        asked.emplace_back (name);
        const auto it = host.find (name);
        return it == host.end() ? nullptr : it->second;
    });

    // Asserted, not expected: the calls below go through these pointers and would crash on null.
    ASSERT_NE (api.GetCursorPosition, nullptr);
    ASSERT_NE (api.Audio_IsRunning, nullptr);
    EXPECT_EQ (api.GetCursorPosition(), 12.5);
    EXPECT_EQ (api.Audio_IsRunning(), 1);
    EXPECT_EQ (api.OnPlayButton, nullptr);
    EXPECT_EQ (api.SetEditCurPos, nullptr);
    EXPECT_EQ (api.ColorToNative, nullptr);
    // Two hits in seventeen lookups: a missing name does not end the loading.
    EXPECT_EQ (asked.size(), 17u);
}

TEST (ReaperApi, InterfaceIdHasReapersByteOrder)
{
    const unsigned char expected[16] = { 0x79, 0x65, 0x5E, 0x36, 0x77, 0xEE, 0x42, 0x67,
                                         0xA5, 0x73, 0xFE, 0xF7, 0x49, 0x12, 0xC2, 0x7C };
    EXPECT_EQ (std::memcmp (platform::reaperHostApplicationIid(), expected, 16), 0);
}
