#include <gtest/gtest.h>

#include "framework/core/Lv2ValueHandOver.h"

#include <vector>

namespace
{
// Stand-ins for a host's URID maps and the plug-in's instances: only their addresses count.
int maps[2];
int instances[4];
constexpr int oldOne = 0, newOne = 1, another = 2, unrelated = 3;

struct Step
{
    enum Kind
    {
        leave,     // the instance, inactive, stored "stored"
        made,      // on map 0 unless another is given
        gone,
        outOfTurn, // activated, stored while active or given a program
        restored   // with "stored" unless another state is given
    } kind;
    int instance;
    int map = 0;
    const char* state = "stored";
};

struct Sequence
{
    const char* name;
    std::vector<Step> steps; // the last restores newOne
    bool handsOver;
};

void PrintTo (const Sequence& sequence, std::ostream* os) { *os << sequence.name; }

class Lv2ValueHandOverSequence : public testing::TestWithParam<Sequence>
{
};

// What JUCE's LV2 hosting does at a prepare hands the values over; anything else, from
// which a host may have made a second instance, leaves the new one to tell every value.
TEST_P (Lv2ValueHandOverSequence, HandsTheValuesOverOnlyToAReplacement)
{
    const std::vector<float> told { 0.25f, 1.0f };
    Lv2ValueHandOver handOver;
    std::optional<std::vector<float>> result;
    for (const auto& step : GetParam().steps)
    {
        auto* instance = &instances[step.instance];
        switch (step.kind)
        {
            case Step::leave: handOver.leave (&maps[step.map], instance, { "stored", told }); break;
            case Step::made: handOver.made (&maps[step.map], instance); break;
            case Step::gone: handOver.gone (instance); break;
            case Step::outOfTurn: handOver.calledOutOfTurn (instance); break;
            case Step::restored: result = handOver.restored (instance, step.state); break;
        }
    }

    ASSERT_EQ (result.has_value(), GetParam().handsOver);
    if (result)
    {
        EXPECT_EQ (*result, told);
    }
    EXPECT_FALSE (handOver.restored (&instances[newOne], "stored")) << "handed over twice";
}

using S = Step;
const S replaced[] { { S::leave, oldOne }, { S::made, newOne }, { S::gone, oldOne } };

INSTANTIATE_TEST_SUITE_P (
    Lv2ValueHandOver, Lv2ValueHandOverSequence,
    testing::Values (
        Sequence { "Replaced", { replaced[0], replaced[1], replaced[2], { S::restored, newOne } }, true },
        Sequence { "UnrelatedInstanceGone",
                   { replaced[0], replaced[1], { S::gone, unrelated }, replaced[2], { S::restored, newOne } }, true },
        Sequence { "OldOneAlive", { replaced[0], replaced[1], { S::restored, newOne } }, false },
        Sequence { "OldOneGoneFirst", { replaced[0], { S::gone, oldOne }, { S::made, newOne }, { S::restored, newOne } }, false },
        Sequence { "OtherMap", { replaced[0], { S::made, newOne, 1 }, replaced[2], { S::restored, newOne } }, false },
        Sequence { "OtherState", { replaced[0], replaced[1], replaced[2], { S::restored, newOne, 0, "other" } }, false },
        Sequence { "TwoMade",
                   { replaced[0], replaced[1], { S::made, another }, replaced[2], { S::restored, newOne } }, false },
        Sequence { "MadeWhileItGoes",
                   { replaced[0], replaced[1], replaced[2], { S::made, another }, { S::restored, newOne } }, false },
        Sequence { "OldOneActivatedAgain",
                   { replaced[0], { S::outOfTurn, oldOne }, replaced[1], replaced[2], { S::restored, newOne } }, false },
        Sequence { "NewOneActivatedFirst",
                   { replaced[0], replaced[1], replaced[2], { S::outOfTurn, newOne }, { S::restored, newOne } }, false },
        Sequence { "AnotherStoredMeanwhile",
                   { replaced[0], replaced[1], { S::leave, another }, replaced[2], { S::restored, newOne } }, false }),
    [] (const testing::TestParamInfo<Sequence>& info) { return std::string (info.param.name); });
} // namespace
