/*
 * Builds a GL program from two shader sources and owns its id. Compile handles one stage, the
 * constructor links both, and any failure is logged with the driver's message and leaves id at 0,
 * which marks an object with nothing to delete. A GL context must be current for construction,
 * destruction and move assignment.
 */
#include "platform/backends/gl/gl_program.h"

#include <utility>
#include <vector>

#include "platform/debug_log.h"

namespace ks::gl
{

namespace
{
// Returns 0 on failure, having already deleted the shader.
GLuint Compile(const char* name, GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
    {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver may report a length of 0; one zeroed char still makes an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Debug::LogError(std::string("Renderer: the ") +
                    (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" + name +
                    "\" does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
}
}  // namespace

Program::Program(const char* name, const char* vertexSource, const char* fragmentSource)
{
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Checked after both stages are compiled, so errors in both are logged in one run.
    // glDeleteShader ignores 0.
    if (vs == 0 || fs == 0)
    {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id, length, nullptr, log.data());
        Debug::LogError(std::string("Renderer: the program \"") + name +
                        "\" does not link: " + log.data());
        glDeleteProgram(id);
        id = 0;
    }
}

Program::~Program()
{
    if (id != 0)
    {
        glDeleteProgram(id);
    }
}

// The source is left with 0, so its destructor deletes nothing.
Program::Program(Program&& other) noexcept : id(std::exchange(other.id, 0))
{
}

Program& Program::operator=(Program&& other) noexcept
{
    // Without this test a self-move would delete the program and keep its dead id.
    if (this != &other)
    {
        if (id != 0)
        {
            glDeleteProgram(id);
        }
        id = std::exchange(other.id, 0);
    }
    return *this;
}

}  // namespace ks::gl
