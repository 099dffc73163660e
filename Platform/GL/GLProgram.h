#pragma once

// Shader programs: compile a vertex and a fragment shader, bind attribute
// locations, link. The answer carries each step's status and info log; a
// failed step is also logged once (GLDisplay::log) with its log, so a bad
// shader shows in tests and runs rather than as a blank view. The objects
// made are the caller's to delete through the context, failed or not.
//
// Texts are refused before the compiler when empty, longer than
// GLLimits::kMaxShaderBytes, holding a NUL byte or not UTF-8.

#include "Platform/GL/GLContext.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

struct GLProgramBuild {
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
    bool vertexCompiled = false;
    bool fragmentCompiled = false;
    bool linked = false;
    std::string vertexLog;
    std::string fragmentLog;
    std::string linkLog;
    bool ok() const { return vertexCompiled && fragmentCompiled && linked; }
    // Every log that has text, each after the step it belongs to.
    std::string message() const;
};

class GLProgram {
public:
    using Attributes = std::vector<std::pair<std::string, GLuint>>;
    // The effects' attributes: "vertexCoords" 0, "vertexTexture" 1,
    // "vertexAlpha" 2.
    static const Attributes& effectAttributes();
    // Builds in context, which must be current. The program is made (and
    // linked) even when a shader failed, as the effects expect.
    static GLProgramBuild build(GLContext& context, std::string_view vertexSource, std::string_view fragmentSource,
        const Attributes& attributes);
    // Deletes what a build made.
    static void destroy(GLContext& context, GLProgramBuild& build);
};

} // namespace kelmo
