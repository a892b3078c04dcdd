#pragma once

#include <map>
#include <memory>

#include <juce_opengl/juce_opengl.h>

// The vertex or fragment part of a program's source text: the lines after its marker line
// ("#vertex___" or "#fragment___") up to the other marker.
juce::String extractVertexShader (const juce::String& text);
juce::String extractFragmentShader (const juce::String& text);

// Binds one vertex layout to a linked program's attributes, around a draw. Only the
// attributes the program really has are bound.
class Attributes
{
public:
    virtual ~Attributes() = default;
    virtual void enable (juce::OpenGLContext& context);
    virtual void disable (juce::OpenGLContext& context);

protected:
    struct Entry
    {
        std::unique_ptr<juce::OpenGLShaderProgram::Attribute> handle;
        int components, offset;
    };

    Attributes (juce::OpenGLShaderProgram& program, int stride, std::initializer_list<std::tuple<const char*, int, int>> layout);

private:
    std::vector<Entry> entries;
    int stride;
};

// Position and normal (24 bytes).
class StandardAttributes final : public Attributes
{
public:
    explicit StandardAttributes (juce::OpenGLShaderProgram& program);
};

// Position, normal and texture coordinates (32 bytes).
class TextureAttributes final : public Attributes
{
public:
    explicit TextureAttributes (juce::OpenGLShaderProgram& program);
};

// Position and the four disc-model quantities (28 bytes).
class CoarseModelAttributes final : public Attributes
{
public:
    explicit CoarseModelAttributes (juce::OpenGLShaderProgram& program);
};

// The uniform handles of one program, looked up once by name; a name the linked program
// lacks has no handle, and setting it does nothing.
class MicroscopeUniforms
{
public:
    MicroscopeUniforms (juce::OpenGLShaderProgram& program, const juce::StringArray& names);

    juce::OpenGLShaderProgram::Uniform* find (const juce::String& name) const;
    bool has (const juce::String& name) const { return find (name) != nullptr; }

    void set (const juce::String& name, float x) const;
    void set (const juce::String& name, float x, float y) const;
    void set (const juce::String& name, float x, float y, float z) const;
    void set (const juce::String& name, float x, float y, float z, float w) const;
    void setInt (const juce::String& name, int value) const;
    void setMatrix (const juce::String& name, const float* columnMajor, bool transpose = false) const;

private:
    std::map<juce::String, std::unique_ptr<juce::OpenGLShaderProgram::Uniform>> handles;
};

// The five programs of the microscope, in the order they are built.
enum class MicroscopeProgramLabel
{
    grooveShader,
    wireframeShader,
    backgroundShader,
    textureShader,
    coarseModelShader
};
inline constexpr int microscopeProgramCount = 5;

// The uniform names each program's set looks up.
const juce::StringArray& uniformNamesOf (MicroscopeProgramLabel label);

// A program with its attribute and uniform sets: all three present after a successful
// build, all three null before the first.
struct MicroscopeProgram
{
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    std::unique_ptr<Attributes> attributes;
    std::unique_ptr<MicroscopeUniforms> uniforms;

    bool isReady() const { return program != nullptr && attributes != nullptr && uniforms != nullptr; }
    void release();
};

// One shader part ready to compile: its includes filled in, and its version lowered to 1.50
// for a context whose language is older than 3.30 (a 3.2 core context).
juce::String prepareShader (const juce::String& part, bool lowerVersion);

// The embedded source text of a program.
juce::String embeddedShaderSource (MicroscopeProgramLabel label);

// Builds a program from its source text into slot, replacing what the slot holds only when
// compiling and linking succeed. On failure returns false with the driver's log in error.
bool buildMicroscopeProgram (juce::OpenGLContext& context, MicroscopeProgramLabel label, const juce::String& sourceText,
                             MicroscopeProgram& slot, juce::String& error);
