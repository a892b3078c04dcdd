/*
 * Checks how ParamList treats indices outside its range: reading one yields a shared fallback
 * parameter, and writing to one is ignored. A caller therefore gets a usable reference for any
 * index tried here.
 */
#include <gtest/gtest.h>

#include "framework/core/ParamList.h"

TEST (ParamList, BadIndicesReachTheFallbackParameter)
{
    ParamList list (2);
    list.setParameter (0, std::make_unique<Parameter> ("a", "", "", 0, "", 0.0, 1.0, 0.0, 0));
    list.setParameter (1, std::make_unique<Parameter> ("b", "", "", 0, "", 0.0, 1.0, 0.0, 0));

    EXPECT_EQ (list.getParameter (0).getName(), "a");
    EXPECT_EQ (list.getParameter (1).getName(), "b");
    // With two parameters the valid indices are 0 and 1, so 2 is the first one past the end.
    for (int index : { -1, 2, 1000 })
    {
        auto& fallback = list.getParameter (index);
        // Compares addresses: each bad index yields the same object, not a copy.
        EXPECT_EQ (&fallback, &ParamList::getFallbackParameter()) << index;
        EXPECT_EQ (fallback.getName(), "invalid");
        EXPECT_EQ (fallback.getID(), "invalid");
        EXPECT_EQ (fallback.getMaximum(), 1.0);
    }
}

TEST (ParamList, SetParameterOutsideTheListChangesNothing)
{
    ParamList list (1);
    list.setParameter (0, std::make_unique<Parameter> ("a", "", "", 0, "", 0.0, 1.0, 0.0, 0));
    list.setParameter (1, std::make_unique<Parameter> ("b", "", "", 0, "", 0.0, 1.0, 0.0, 0));
    list.setParameter (-1, std::make_unique<Parameter> ("c", "", "", 0, "", 0.0, 1.0, 0.0, 0));
    EXPECT_EQ (list.size(), 1);
    EXPECT_EQ (list.getParameter (0).getName(), "a");

    // A valid index that is already filled takes the new parameter.
    list.setParameter (0, std::make_unique<Parameter> ("d", "", "", 0, "", 0.0, 1.0, 0.0, 0));
    EXPECT_EQ (list.getParameter (0).getName(), "d");
}
