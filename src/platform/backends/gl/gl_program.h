// A linked GLSL ES 3.00 program, compiled from source at start-up. A shader
// that fails to compile or link names itself and the driver's log in the
// error, and leaves the program empty (Valid() false) rather than crashing.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace ks::gl
{

class Program
{
public:
    Program() = default;
    Program(const char* name, const char* vertexSource, const char* fragmentSource);
    ~Program();
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Valid() const { return id != 0; }
    GLuint Id() const { return id; }
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(id, uniformName); }

private:
    GLuint id = 0;
};

}  // namespace ks::gl
