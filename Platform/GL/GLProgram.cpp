/*
 * Turns two shader texts into a linked GL program. Each text is screened, compiled into its own
 * shader object and attached; attribute locations are then bound and the program linked. A failed
 * step does not stop the ones after it: each leaves its flag and log in a GLProgramBuild, and a
 * build that is not ok is logged as one message. The object names travel in that same struct,
 * which the caller later hands to destroy with the same context.
 */
#include "Platform/GL/GLProgram.h"

#include "Platform/Foundation/Unicode.h"

#include "Platform/GL/GLDisplay.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

namespace {

// Why a text may not reach the compiler; empty when it may.
std::string GLShaderTextProblem(std::string_view text)
{
    if (text.empty())
        return "the shader text is empty";
    if (text.size() > GLLimits::kMaxShaderBytes)
        return "the shader text of " + std::to_string(text.size()) + " bytes is longer than "
            + std::to_string(GLLimits::kMaxShaderBytes);
    if (text.find('\0') != std::string_view::npos)
        return "the shader text holds a NUL byte at " + std::to_string(text.find('\0'));
    // The decoder reports through advance how many bytes it took, and the loop counts on that
    // being at least 1 for text it accepts. At a failure i is the first byte of the bad sequence.
    for (size_t i = 0, advance = 0; i < text.size(); i += advance) {
        if (Unicode::DecodeUTF8CodePoint(text, i, advance) < 0)
            return "the shader text is not UTF-8 (byte " + std::to_string(i) + ")";
    }
    return {};
}

std::string GLShaderLog(const GLFunctions& gl, GLuint shader)
{
    GLint length = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing NUL in this length, so 1 is an empty log. A query that writes nothing
    // leaves 0 and ends here too.
    if (length <= 1)
        return {};
    std::string log(size_t(length), '\0');
    GLsizei written = 0;
    gl.glGetShaderInfoLog(shader, length, &written, log.data());
    log.resize(size_t(std::max(written, 0)));
    return log;
}

std::string GLProgramLog(const GLFunctions& gl, GLuint program)
{
    GLint length = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return {};
    std::string log(size_t(length), '\0');
    GLsizei written = 0;
    gl.glGetProgramInfoLog(program, length, &written, log.data());
    // written leaves out the closing NUL, so this trims it from the string.
    log.resize(size_t(std::max(written, 0)));
    return log;
}

// Compiles one shader; its status and log.
GLuint GLCompileShader(GLContext& context, GLenum type, std::string_view source, bool& compiled, std::string& log)
{
    // Cleared first, so that both early returns report a shader that did not compile.
    compiled = false;
    const GLuint shader = context.createShader(type);
    if (!shader) {
        log = "no shader object could be made";
        return 0;
    }
    const std::string problem = GLShaderTextProblem(source);
    if (!problem.empty()) {
        log = problem;
        // The object goes back uncompiled rather than being dropped: build still attaches it and
        // destroy can delete it.
        return shader;
    }
    const GLFunctions& gl = GLDisplay::functions();
    const GLchar* text = source.data();
    // The cast cannot overflow, as longer texts than kMaxShaderBytes (1,048,576) were refused
    // above. The length has to be passed because a string_view need not end in a NUL.
    const GLint length = static_cast<GLint>(source.size());
    gl.glShaderSource(shader, 1, &text, &length);
    gl.glCompileShader(shader);
    GLint status = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    compiled = status == GL_TRUE;
    // Read after a success as well, since drivers put warnings here.
    log = GLShaderLog(gl, shader);
    return shader;
}

} // namespace

std::string GLProgramBuild::message() const
{
    std::string text;
    // A step that went well without a log is left out. A warning reads "link: ..." and a failure
    // without a log "link failed: (no log)".
    auto add = [&](const char* step, bool ok, const std::string& log) {
        if (ok && log.empty())
            return;
        if (!text.empty())
            text += "\n";
        text += std::string(step) + (ok ? ": " : " failed: ") + (log.empty() ? "(no log)" : log);
    };
    add("vertex shader", vertexCompiled, vertexLog);
    add("fragment shader", fragmentCompiled, fragmentLog);
    add("link", linked, linkLog);
    return text;
}

const GLProgram::Attributes& GLProgram::effectAttributes()
{
    static const Attributes s_attributes { { "vertexCoords", 0 }, { "vertexTexture", 1 }, { "vertexAlpha", 2 } };
    return s_attributes;
}

GLProgramBuild GLProgram::build(
    GLContext& context, std::string_view vertexSource, std::string_view fragmentSource, const Attributes& attributes)
{
    GLProgramBuild result;
    // Nothing has been made yet, so the three names stay 0 and ok() is false. This return skips
    // the log call at the end.
    if (!GLDisplay::checkMainThread("GLProgram::build") || !context.isCurrent()) {
        result.linkLog = "the context is not current";
        return result;
    }
    const GLFunctions& gl = GLDisplay::functions();
    result.vertexShader
        = GLCompileShader(context, GL_VERTEX_SHADER, vertexSource, result.vertexCompiled, result.vertexLog);
    result.fragmentShader
        = GLCompileShader(context, GL_FRAGMENT_SHADER, fragmentSource, result.fragmentCompiled, result.fragmentLog);
    result.program = context.createProgram();
    if (result.program) {
        if (result.vertexShader)
            gl.glAttachShader(result.program, result.vertexShader);
        if (result.fragmentShader)
            gl.glAttachShader(result.program, result.fragmentShader);
        // Bound locations take effect at the next link, so this has to come before glLinkProgram.
        for (const auto& [name, location] : attributes)
            gl.glBindAttribLocation(result.program, location, name.c_str());
        gl.glLinkProgram(result.program);
        GLint status = GL_FALSE;
        gl.glGetProgramiv(result.program, GL_LINK_STATUS, &status);
        result.linked = status == GL_TRUE;
        result.linkLog = GLProgramLog(gl, result.program);
    } else {
        result.linkLog = "no program object could be made";
    }
    // Any shader objects already made stay in the result, even when the program could not be.
    if (!result.ok())
        GLDisplay::log("GL: the shader program did not build:\n" + result.message());
    return result;
}

void GLProgram::destroy(GLContext& context, GLProgramBuild& build)
{
    context.deleteObject(GLObjectKind::kProgram, build.program);
    context.deleteObject(GLObjectKind::kShader, build.vertexShader);
    context.deleteObject(GLObjectKind::kShader, build.fragmentShader);
    // The names are zeroed so the struct no longer points at deleted objects. Flags and logs stay,
    // so ok() still tells how the build went, not whether its objects live.
    build.program = build.vertexShader = build.fragmentShader = 0;
}

} // namespace kelmo
