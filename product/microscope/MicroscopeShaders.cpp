/*
 * Turns shader source text into linked programs and feeds their vertex attributes and uniforms.
 * buildMicroscopeProgram splits a text into its two parts, fills in includes, compiles and links,
 * and then looks up which attributes and uniforms the linked program has. Drawing goes through
 * those lookups, so one set of calls can serve programs that use different inputs. The GL calls
 * work on the current context, which must be active while building, setting and releasing.
 */
#include "product/microscope/MicroscopeShaders.h"

#include "BinaryData.h"

using namespace juce::gl;

namespace
{
// Walks the lines with a flag that marker switches on and otherMarker switches off. Marker lines
// are dropped, as is text before the first marker, and a marker may stand anywhere in its line. A
// text without the marker gives an empty string.
juce::String extractPart (const juce::String& text, const char* marker, const char* otherMarker)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", "'");
    juce::String part;
    bool inside = false;
    for (const auto& line : lines)
    {
        if (line.contains (marker))
            inside = true;
        else if (line.contains (otherMarker))
            inside = false;
        else if (inside)
            part << line << "\n";
    }
    return part;
}

// A line #include "name.glsl" stands for that embedded part.
juce::String withIncludes (const juce::String& shader)
{
    juce::StringArray lines;
    lines.addLines (shader);
    juce::String result;
    for (const auto& line : lines)
    {
        if (line.startsWith ("#include \""))
        {
            // Embedded resource names have no dots, so "common.glsl" is looked up as common_glsl.
            const auto resource = line.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false)
                                      .replaceCharacter ('.', '_');
            int size = 0;
            // A name that is not found leaves the line as it was. Included text is copied without
            // being scanned, so an include inside it is not filled in.
            if (const auto* data = BinaryData::getNamedResource (resource.toRawUTF8(), size))
            {
                result << juce::String::createStringFromData (data, size) << "\n";
                continue;
            }
        }
        result << line << "\n";
    }
    return result;
}

std::unique_ptr<Attributes> attributesFor (MicroscopeProgramLabel label, juce::OpenGLShaderProgram& program)
{
    switch (label)
    {
        case MicroscopeProgramLabel::textureShader: return std::make_unique<TextureAttributes> (program);
        case MicroscopeProgramLabel::coarseModelShader: return std::make_unique<CoarseModelAttributes> (program);
        case MicroscopeProgramLabel::grooveShader:
        case MicroscopeProgramLabel::wireframeShader:
        case MicroscopeProgramLabel::backgroundShader:
        case MicroscopeProgramLabel::overlayShader: break;
    }
    // Groove, wireframe, background and overlay programs share the position and normal layout.
    return std::make_unique<StandardAttributes> (program);
}

} // namespace

juce::String prepareShader (const juce::String& part, bool lowerVersion)
{
    // The texts declare 3.30 and use nothing 1.50 lacks, so a 3.2 context compiles them too.
    const auto shader = withIncludes (part);
    // Replaced after the includes are in, so the version line is found even if an included part
    // supplies it.
    return lowerVersion ? shader.replaceFirstOccurrenceOf ("#version 330", "#version 150") : shader;
}

juce::String extractVertexShader (const juce::String& text) { return extractPart (text, "#vertex___", "#fragment___"); }
juce::String extractFragmentShader (const juce::String& text) { return extractPart (text, "#fragment___", "#vertex___"); }

Attributes::Attributes (juce::OpenGLShaderProgram& program, int vertexStride,
                        std::initializer_list<std::tuple<const char*, int, int>> layout)
    : stride (vertexStride)
{
    // The linker drops attributes that a shader does not use, and their location is then -1.
    // Offsets come from the full layout, so leaving one out does not shift the others.
    for (const auto& [name, components, offset] : layout)
        if (glGetAttribLocation (program.getProgramID(), name) >= 0)
            entries.push_back ({ std::make_unique<juce::OpenGLShaderProgram::Attribute> (program, name), components, offset });
}

void Attributes::enable (juce::OpenGLContext&)
{
    for (const auto& entry : entries)
    {
        // The pointer argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at this
        // moment, so the vertex buffer must be bound before enable is called.
        glVertexAttribPointer (entry.handle->attributeID, entry.components, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*> ((std::uintptr_t) entry.offset));
        glEnableVertexAttribArray (entry.handle->attributeID);
    }
}

void Attributes::disable (juce::OpenGLContext&)
{
    for (const auto& entry : entries)
        glDisableVertexAttribArray (entry.handle->attributeID);
}

StandardAttributes::StandardAttributes (juce::OpenGLShaderProgram& program)
    : Attributes (program, 24, { { "aPosition", 3, 0 }, { "aNormal", 3, 12 } })
{
}

// Three floats of position fill bytes 0 to 11 and three of normal 12 to 23, so the coordinates
// start at 24 and the next vertex at 32.
TextureAttributes::TextureAttributes (juce::OpenGLShaderProgram& program)
    : Attributes (program, 32, { { "aPosition", 3, 0 }, { "aNormal", 3, 12 }, { "aUV", 2, 24 } })
{
}

CoarseModelAttributes::CoarseModelAttributes (juce::OpenGLShaderProgram& program)
    : Attributes (program, 28, { { "aPosition", 3, 0 }, { "aDiscEDV", 4, 12 } })
{
}

const char* uniformName (MicroscopeUniform uniform)
{
    static constexpr const char* names[] = {
        "projectionMatrix", "viewMatrix", "modelMatrix", "normalMatrix", "cameraPos", "lightPos", "lightPos2", "lightPos3",
        "lightPos4", "resolution", "isGroove", "materialAmbientColour", "materialDiffuseColour", "materialSpecularColour",
        "materialShininess", "materialReflectivity", "lightRimColour", "lightRimThres", "lightRimAmount", "lightAmbientColour",
        "lightAmbientColour2", "lightAmbientColour3", "lightAmbientColour4", "lightDiffuseColour", "lightDiffuseColour2",
        "lightDiffuseColour3", "lightDiffuseColour4", "lightSpecularColour", "lightSpecularColour2", "lightSpecularColour3",
        "lightSpecularColour4", "lightMaxDistance", "lightMaxDistance2", "lightMaxDistance3", "lightMaxDistance4", "materialTex",
        "reflectivityTex", "diffuseTex", "coarseViewMode", "coldColour", "normalColour", "hotColour", "coldHotThesholds",
        "overlayTex"
    };
    // This checks the number of names, not their order: a name in the wrong place would send
    // values to another uniform. The spellings must match the shader texts exactly.
    static_assert (std::size (names) == (size_t) MicroscopeUniform::count);
    return names[(size_t) uniform];
}

MicroscopeUniforms::MicroscopeUniforms (const juce::OpenGLShaderProgram& program)
{
    // A name that is not active gives -1, which has() reports as absent. Locations belong to this
    // link of the program, so a relink needs a new object.
    for (size_t i = 0; i < locations.size(); ++i)
        locations[i] = glGetUniformLocation (program.getProgramID(), uniformName ((MicroscopeUniform) i));
}

void MicroscopeUniforms::set (MicroscopeUniform uniform, float x) const
{
    if (has (uniform))
        glUniform1f (location (uniform), x);
}

void MicroscopeUniforms::set (MicroscopeUniform uniform, float x, float y) const
{
    if (has (uniform))
        glUniform2f (location (uniform), x, y);
}

void MicroscopeUniforms::set (MicroscopeUniform uniform, float x, float y, float z) const
{
    if (has (uniform))
        glUniform3f (location (uniform), x, y, z);
}

void MicroscopeUniforms::set (MicroscopeUniform uniform, float x, float y, float z, float w) const
{
    if (has (uniform))
        glUniform4f (location (uniform), x, y, z, w);
}

void MicroscopeUniforms::setInt (MicroscopeUniform uniform, int value) const
{
    // Samplers are set this way too: their value is a texture unit number, and GL rejects a float
    // for it.
    if (has (uniform))
        glUniform1i (location (uniform), value);
}

void MicroscopeUniforms::setMatrix (MicroscopeUniform uniform, const float* columnMajor, bool transpose) const
{
    // The array holds 16 floats. With transpose set, GL reads them row by row instead.
    if (has (uniform))
        glUniformMatrix4fv (location (uniform), 1, transpose ? GL_TRUE : GL_FALSE, columnMajor);
}

void MicroscopeProgram::release()
{
    // The program goes last, in the reverse of the build order. On an empty slot this does
    // nothing.
    uniforms.reset();
    attributes.reset();
    program.reset();
}

juce::String embeddedShaderSource (MicroscopeProgramLabel label)
{
    const auto text = [] (const char* data, int size) { return juce::String::createStringFromData (data, size); };
    switch (label)
    {
        case MicroscopeProgramLabel::wireframeShader: return text (BinaryData::wireframeShader_glsl, BinaryData::wireframeShader_glslSize);
        case MicroscopeProgramLabel::backgroundShader: return text (BinaryData::backgroundShader_glsl, BinaryData::backgroundShader_glslSize);
        case MicroscopeProgramLabel::textureShader: return text (BinaryData::textureShader_glsl, BinaryData::textureShader_glslSize);
        case MicroscopeProgramLabel::coarseModelShader: return text (BinaryData::coarseModelShader_glsl, BinaryData::coarseModelShader_glslSize);
        case MicroscopeProgramLabel::overlayShader: return text (BinaryData::overlayShader_glsl, BinaryData::overlayShader_glslSize);
        case MicroscopeProgramLabel::grooveShader: break;
    }
    return text (BinaryData::grooveShader_glsl, BinaryData::grooveShader_glslSize);
}

bool buildMicroscopeProgram (juce::OpenGLContext& context, MicroscopeProgramLabel label, const juce::String& sourceText,
                             MicroscopeProgram& slot, juce::String& error)
{
    const auto lower = juce::OpenGLShaderProgram::getLanguageVersion() < 3.3;
    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);
    // The chain stops at the first failure, so the log read below belongs to that step.
    const auto built = program->addVertexShader (prepareShader (extractVertexShader (sourceText), lower))
                       && program->addFragmentShader (prepareShader (extractFragmentShader (sourceText), lower))
                       && program->link();
    if (! built)
    {
        error = program->getLastError();
        return false;
    }
    // The old program stays usable up to here. The new one moves into the slot before its
    // attributes and uniforms are looked up, and both lookups need it linked.
    slot.release();
    slot.program = std::move (program);
    slot.attributes = attributesFor (label, *slot.program);
    slot.uniforms = std::make_unique<MicroscopeUniforms> (*slot.program);
    return true;
}
