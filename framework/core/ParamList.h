#pragma once

#include <memory>
#include <vector>

#include "framework/core/Parameter.h"

// A processor's parameters by index. Owns them. Every lookup with a bad index
// reaches the one process-wide fallback parameter "invalid", so no caller ever
// needs to check an index.
class ParamList
{
public:
    explicit ParamList (int count);
    virtual ~ParamList() = default;

    // Stores the parameter at index, destroying the one it replaces; any other index
    // is ignored (and the parameter destroyed).
    virtual void setParameter (int index, std::unique_ptr<Parameter> parameter);

    Parameter& getParameter (int index) const;
    int size() const { return (int) parameters.size(); }

    static Parameter& getFallbackParameter();

    ParamList (const ParamList&) = delete;
    ParamList& operator= (const ParamList&) = delete;

private:
    std::vector<std::unique_ptr<Parameter>> parameters;
};
