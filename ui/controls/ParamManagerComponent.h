#pragma once

class Parameter;

// The binding of a control to one of the processor's parameters, by its index in the
// processor's list. The editor shell reads the index to route the control's edits
// and binds the control again when the parameter's default or range moved.
class ParamManagerComponent
{
public:
    virtual ~ParamManagerComponent() = default;

    // Binds the control to p, the parameter at index; may be called again at any time.
    virtual void attachParameter (Parameter* p, int index) = 0;

    Parameter* parameter = nullptr; // not owned; null while unbound
    int parameterIndex = -1;        // -1 while unbound
};
