/*
 * Answers each lookup with a usable Parameter: an index out of range and a place not filled yet
 * both lead to the shared fallback.
 */
#include "framework/core/ParamList.h"

ParamList::ParamList (int count) : parameters ((size_t) std::max (0, count)) {}

void ParamList::setParameter (int index, std::unique_ptr<Parameter> parameter)
{
    if (index >= 0 && index < size())
        parameters[(size_t) index] = std::move (parameter);
}

Parameter& ParamList::getParameter (int index) const
{
    if (index >= 0 && index < size() && parameters[(size_t) index] != nullptr)
        return *parameters[(size_t) index];
    return getFallbackParameter();
}

Parameter& ParamList::getFallbackParameter()
{
    // Built on first use; every list hands out this same object.
    static Parameter fallback ("invalid", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0);
    return fallback;
}
