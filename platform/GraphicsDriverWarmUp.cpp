// The X11 declarations come with JUCE's own header only when asked for, before it is
// first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/GraphicsDriverWarmUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

namespace
{
const char* const vertexShader = "#version 150\nvoid main() { gl_Position = vec4 (float (gl_VertexID % 2), float (gl_VertexID / 2), 0.0, 1.0); }\n";
const char* const fragmentShader = "#version 150\nout vec4 colour;\nvoid main() { colour = vec4 (1.0); }\n";

void compileAndDraw()
{
    const auto program = glCreateProgram();
    for (const auto& [type, text] : { std::pair<GLenum, const char*> { GL_VERTEX_SHADER, vertexShader }, std::pair<GLenum, const char*> { GL_FRAGMENT_SHADER, fragmentShader } })
    {
        const auto shader = glCreateShader (type);
        glShaderSource (shader, 1, &text, nullptr);
        glCompileShader (shader);
        glAttachShader (program, shader);
        glDeleteShader (shader);
    }
    glLinkProgram (program);
    GLuint vertexArray = 0;
    glGenVertexArrays (1, &vertexArray);
    glBindVertexArray (vertexArray);
    glUseProgram (program);
    glDrawArrays (GL_TRIANGLES, 0, 3);
    glFinish();
    glDeleteVertexArrays (1, &vertexArray);
    glDeleteProgram (program);
}
} // namespace

platform::GraphicsDriverWarmUp::GraphicsDriverWarmUp()
{
    // JUCE's window system makes Xlib thread-safe as it connects; without a connection
    // there is no display to draw on anyway.
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto& x11 = *juce::X11Symbols::getInstance();
    auto* x = x11.xOpenDisplay (nullptr);
    if (x == nullptr)
        return;
    display = x;
    screen = x11.xDefaultScreen (x);
    thread = std::thread ([this] { run(); });
}

platform::GraphicsDriverWarmUp::~GraphicsDriverWarmUp()
{
    if (thread.joinable())
        thread.join();
    auto* x = static_cast<::Display*> (display);
    if (context != nullptr)
        glXDestroyContext (x, static_cast<GLXContext> (context));
    if (surface != 0)
        glXDestroyPbuffer (x, (GLXPbuffer) surface);
    if (x != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay (x);
}

void platform::GraphicsDriverWarmUp::run()
{
    // Asking for a configuration makes GLX load the screen's driver.
    auto* x = static_cast<::Display*> (display);
    const int wanted[] = { GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None };
    int count = 0;
    auto* configs = glXChooseFBConfig (x, screen, wanted, &count);
    using CreateContext = GLXContext (*) (::Display*, GLXFBConfig, GLXContext, Bool, const int*);
    const auto createContext = (CreateContext) glXGetProcAddressARB ((const GLubyte*) "glXCreateContextAttribsARB");
    if (configs != nullptr && count > 0 && createContext != nullptr)
    {
        // A program compiled and drawn once sets up the driver's compiler for the process;
        // the context is kept, as the driver lets go of what it shares when its last
        // context goes.
        const int version[] = { GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 2, GLX_CONTEXT_PROFILE_MASK_ARB,
                                GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None };
        const int size[] = { GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None };
        auto* newContext = createContext (x, configs[0], nullptr, True, version);
        const auto pbuffer = newContext != nullptr ? glXCreatePbuffer (x, configs[0], size) : 0;
        if (pbuffer != 0 && glXMakeContextCurrent (x, pbuffer, pbuffer, newContext))
        {
            compileAndDraw();
            glXMakeContextCurrent (x, None, None, nullptr);
        }
        context = newContext;
        surface = pbuffer;
    }
    if (configs != nullptr)
        juce::X11Symbols::getInstance()->xFree (configs);
    warm = true;
}
#else
platform::GraphicsDriverWarmUp::GraphicsDriverWarmUp() = default;
platform::GraphicsDriverWarmUp::~GraphicsDriverWarmUp() = default;
void platform::GraphicsDriverWarmUp::run() {}
#endif
