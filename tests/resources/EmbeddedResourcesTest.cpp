#include <cstring>

#include <gtest/gtest.h>

#include "resources/EmbeddedResources.h"

namespace
{
TEST (EmbeddedResourcesTest, FindsResourcesByNameHash)
{
    int size = -1;
    const char* bank = findEmbeddedResource ("factoryPresets_xml", size);
    ASSERT_NE (bank, nullptr);
    EXPECT_GT (size, 0);
    EXPECT_EQ (bank[size], 0); // a zero byte follows every resource
    EXPECT_EQ (std::strncmp (bank, "<?xml", 5), 0);

    // Only the hash counts: "ym" and "xN" weigh the same (31 * 'x' + 'm' == 31 * 'y' + 'N').
    int collidingSize = -1;
    EXPECT_EQ (findEmbeddedResource ("factoryPresets_yNl", collidingSize), bank);
    EXPECT_EQ (collidingSize, size);
}

TEST (EmbeddedResourcesTest, MissingNamesFindNothing)
{
    for (const char* name : { (const char*) nullptr, "", "factoryPresets.xml", "\xff\xfe" })
    {
        int size = 123;
        EXPECT_EQ (findEmbeddedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}
} // namespace
