#pragma once

#include <array>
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

// Every uniform the microscope's programs use. The four lights' uniforms follow each other,
// so light k's name is the first light's plus k.
enum class MicroscopeUniform
{
    projectionMatrix,
    viewMatrix,
    modelMatrix,
    normalMatrix,
    cameraPos,
    lightPos,
    lightPos2,
    lightPos3,
    lightPos4,
    resolution,
    isGroove,
    materialAmbientColour,
    materialDiffuseColour,
    materialSpecularColour,
    materialShininess,
    materialReflectivity,
    lightRimColour,
    lightRimThres,
    lightRimAmount,
    lightAmbientColour,
    lightAmbientColour2,
    lightAmbientColour3,
    lightAmbientColour4,
    lightDiffuseColour,
    lightDiffuseColour2,
    lightDiffuseColour3,
    lightDiffuseColour4,
    lightSpecularColour,
    lightSpecularColour2,
    lightSpecularColour3,
    lightSpecularColour4,
    lightMaxDistance,
    lightMaxDistance2,
    lightMaxDistance3,
    lightMaxDistance4,
    materialTex,
    reflectivityTex,
    diffuseTex,
    coarseViewMode,
    coldColour,
    normalColour,
    hotColour,
    coldHotThesholds,
    overlayTex,
    count
};

// The uniform of light (0..3) whose first light's uniform is first.
inline MicroscopeUniform forLight (MicroscopeUniform first, int light)
{
    return (MicroscopeUniform) ((int) first + light);
}

// The name a uniform has in the shader texts.
const char* uniformName (MicroscopeUniform uniform);

// The uniform locations of one linked program, looked up once when it links, so that a
// frame sets its uniforms without a name lookup. A uniform the program lacks has no
// location, and setting it does nothing. The program must be in use while setting.
class MicroscopeUniforms
{
public:
    explicit MicroscopeUniforms (const juce::OpenGLShaderProgram& program);

    bool has (MicroscopeUniform uniform) const { return location (uniform) >= 0; }

    void set (MicroscopeUniform uniform, float x) const;
    void set (MicroscopeUniform uniform, float x, float y) const;
    void set (MicroscopeUniform uniform, float x, float y, float z) const;
    void set (MicroscopeUniform uniform, float x, float y, float z, float w) const;
    void setInt (MicroscopeUniform uniform, int value) const;
    void setMatrix (MicroscopeUniform uniform, const float* columnMajor, bool transpose = false) const;

private:
    GLint location (MicroscopeUniform uniform) const { return locations[(size_t) uniform]; }

    std::array<GLint, (size_t) MicroscopeUniform::count> locations {};
};

// The programs of the microscope, in the order they are built: the five of the scene and
// the one that lays the 2D overlay over it.
enum class MicroscopeProgramLabel
{
    grooveShader,
    wireframeShader,
    backgroundShader,
    textureShader,
    coarseModelShader,
    overlayShader
};
inline constexpr int microscopeProgramCount = 6;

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
