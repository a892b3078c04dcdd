// A host learns the built LV2's values only from the patch:Set events its run sends. Every
// instance a lilv host makes shares that host's URID map, so a second instance restored
// with the first one's state (a duplicate, a pasted copy, a preset saved from it) must
// tell the host every value the restore set. Only the instance JUCE's LV2 hosting puts in
// the place of one it has just stored and freed takes over what the host was told of that
// one: that hosting does so at every prepare and keeps every event until its message thread
// reads them.
#include <gtest/gtest.h>

#include "integration/LilvHost.h"

namespace integration
{
namespace
{
enum class FirstGoes
{
    never,
    beforeTheSecondIsMade,
    afterTheSecondIsMade, // before its restore, as JUCE's hosting replaces an instance
    afterTheRestore
};

struct ToldCase
{
    const char* name;
    bool deactivatedWhenStored;
    FirstGoes firstGoes;
    bool secondTellsEveryValue;
};

void PrintTo (const ToldCase& told, std::ostream* os) { *os << told.name; }

class Lv2ValuesTold : public testing::TestWithParam<ToldCase>
{
};

TEST_P (Lv2ValuesTold, SecondInstanceRestoredWithTheFirstsStateTellsItsHost)
{
    LilvHost host (GRAVORA_LV2_PATH, 48000.0, 512);
    ASSERT_NE (host.plugin(), nullptr);
    const std::string uri = lilv_node_as_uri (lilv_plugin_get_uri (host.plugin()));
    auto first = host.instantiate();
    ASSERT_NE (first, nullptr);
    const auto preset = host.preset (uri + ":preset3");
    ASSERT_NE (preset, nullptr);
    first->restore (*preset);
    first->activate();
    const int presetValues = first->run();
    ASSERT_GT (presetValues, 0) << "the preset sets no value apart from the defaults";
    ASSERT_EQ (first->run(), 0);
    if (GetParam().deactivatedWhenStored)
        first->deactivate();
    const auto state = first->store();
    ASSERT_NE (state, nullptr);

    if (GetParam().firstGoes == FirstGoes::beforeTheSecondIsMade)
        first.reset();
    auto second = host.instantiate();
    ASSERT_NE (second, nullptr);
    if (GetParam().firstGoes == FirstGoes::afterTheSecondIsMade)
        first.reset();
    second->restore (*state);
    if (GetParam().firstGoes == FirstGoes::afterTheRestore)
        first.reset();
    second->activate();

    EXPECT_EQ (second->run(), GetParam().secondTellsEveryValue ? presetValues : 0);
    EXPECT_EQ (second->run(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Lv2ValuesTold, Lv2ValuesTold,
    testing::Values (ToldCase { "DeactivatedFirstStaysAlive", true, FirstGoes::never, true },
                     ToldCase { "ActiveFirstStaysAlive", false, FirstGoes::never, true },
                     ToldCase { "DeactivatedFirstGoneBeforeTheSecond", true, FirstGoes::beforeTheSecondIsMade, true },
                     ToldCase { "DeactivatedFirstReplaced", true, FirstGoes::afterTheSecondIsMade, false },
                     ToldCase { "ActiveFirstGoneBeforeTheRestore", false, FirstGoes::afterTheSecondIsMade, true },
                     ToldCase { "DeactivatedFirstGoneAfterTheRestore", true, FirstGoes::afterTheRestore, true }),
    [] (const testing::TestParamInfo<ToldCase>& info) { return std::string (info.param.name); });
} // namespace
} // namespace integration
