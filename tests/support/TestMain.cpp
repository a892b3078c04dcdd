#include <cstdio>
#include <memory>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TempConfigDir.h"
#include "support/VirtualDisplay.h"

namespace
{
// Gives every test its own configuration and home folders.
class IsolatedConfigListener final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart (const testing::TestInfo&) override { dir = std::make_unique<testsupport::TempConfigDir>(); }
    void OnTestEnd (const testing::TestInfo&) override { dir.reset(); }

private:
    std::unique_ptr<testsupport::TempConfigDir> dir;
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testsupport::prepareVirtualDisplay();
#if GRAVORA_TESTS_NEED_A_DISPLAY
    // Without one, JUCE's first window would end the run with a segmentation fault.
    if (! testsupport::hasDisplay() && ! testing::GTEST_FLAG (list_tests))
    {
        std::fprintf (stderr, "%s\n", testsupport::noDisplayMessage);
        return 1;
    }
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    testing::UnitTest::GetInstance()->listeners().Append (new IsolatedConfigListener());
    return RUN_ALL_TESTS();
}
