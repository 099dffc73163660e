/*
 * Two macro lists name the entry points, and the struct expands both of them into one pointer
 * member per name, so a new table slot is declared by adding one line to a list. The EGL and GLES2
 * headers supply the types of those pointers and the constants that go with them, while the
 * addresses have to be stored before anything is called. Every pointer starts out null, so the
 * display has to be opened first: GLContext, for instance, asks GLDisplay::available() before it
 * takes the table from GLDisplay::functions() to create a context.
 */
#pragma once

// The EGL and OpenGL ES 2 functions the GL layer and its callers use,
// reached through a table filled when the display is first opened
// (GLDisplay). The libraries are opened at run time, so a program built
// with GL still starts, and takes the no-device road, on a machine whose
// EGL library has gone.
//
// Callers draw through the table: GLDisplay::functions().glDrawArrays(...).
// Objects are made and deleted through GLContext, which counts them.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace kelmo {

// Takes the name of another macro as X and applies it to one function name after another. Nothing
// separates the entries, so the macro passed in must bring its own semicolon or comma. Each line
// but the last ends in a backslash; a name appended at the end needs one added to the line before
// it, or the list stops short. GLFunctions takes the address of each name in the global namespace,
// so an entry must have a prototype in the included headers, which is why the extension function
// eglGetPlatformDisplayEXT is not listed here.
#define KELMO_EGL_FUNCTIONS(X)                                                                                         \
    X(eglGetProcAddress)                                                                                               \
    X(eglQueryString)                                                                                                  \
    X(eglInitialize)                                                                                                   \
    X(eglTerminate)                                                                                                    \
    X(eglBindAPI)                                                                                                      \
    X(eglCreateContext)                                                                                                \
    X(eglDestroyContext)                                                                                               \
    X(eglMakeCurrent)                                                                                                  \
    X(eglGetCurrentContext)                                                                                            \
    X(eglGetError)                                                                                                     \
    X(eglReleaseThread)

// Kept apart from the EGL names so that the two groups can be expanded with different macros,
// while one macro can still serve both, as in GLFunctions. A function missing from here has no
// member in the table, so a call to it through the table fails to compile rather than at run time.
// Only functions need an entry: constants such as GL_RGBA8_OES are plain macros from the headers
// and work without one. When adding a function that makes objects, add the one that deletes them
// too, as with glGenBuffers and glDeleteBuffers, since GLContext calls both.
#define KELMO_GLES_FUNCTIONS(X)                                                                                        \
    X(glGetString)                                                                                                     \
    X(glGetIntegerv)                                                                                                   \
    X(glGetError)                                                                                                      \
    X(glGenBuffers)                                                                                                    \
    X(glDeleteBuffers)                                                                                                 \
    X(glBindBuffer)                                                                                                    \
    X(glBufferData)                                                                                                    \
    X(glBufferSubData)                                                                                                 \
    X(glGenTextures)                                                                                                   \
    X(glDeleteTextures)                                                                                                \
    X(glBindTexture)                                                                                                   \
    X(glActiveTexture)                                                                                                 \
    X(glTexImage2D)                                                                                                    \
    X(glTexSubImage2D)                                                                                                 \
    X(glTexParameteri)                                                                                                 \
    X(glPixelStorei)                                                                                                   \
    X(glGenFramebuffers)                                                                                               \
    X(glDeleteFramebuffers)                                                                                            \
    X(glBindFramebuffer)                                                                                               \
    X(glFramebufferRenderbuffer)                                                                                       \
    X(glFramebufferTexture2D)                                                                                          \
    X(glCheckFramebufferStatus)                                                                                        \
    X(glGetFramebufferAttachmentParameteriv)                                                                           \
    X(glGenRenderbuffers)                                                                                              \
    X(glDeleteRenderbuffers)                                                                                           \
    X(glBindRenderbuffer)                                                                                              \
    X(glRenderbufferStorage)                                                                                           \
    X(glGetRenderbufferParameteriv)                                                                                    \
    X(glCreateShader)                                                                                                  \
    X(glDeleteShader)                                                                                                  \
    X(glShaderSource)                                                                                                  \
    X(glCompileShader)                                                                                                 \
    X(glGetShaderiv)                                                                                                   \
    X(glGetShaderInfoLog)                                                                                              \
    X(glCreateProgram)                                                                                                 \
    X(glDeleteProgram)                                                                                                 \
    X(glAttachShader)                                                                                                  \
    X(glDetachShader)                                                                                                  \
    X(glBindAttribLocation)                                                                                            \
    X(glLinkProgram)                                                                                                   \
    X(glGetProgramiv)                                                                                                  \
    X(glGetProgramInfoLog)                                                                                             \
    X(glUseProgram)                                                                                                    \
    X(glGetUniformLocation)                                                                                            \
    X(glGetAttribLocation)                                                                                             \
    X(glUniform1f)                                                                                                     \
    X(glUniform1i)                                                                                                     \
    X(glUniform4f)                                                                                                     \
    X(glUniform2f)                                                                                                     \
    X(glUniform3f)                                                                                                     \
    X(glUniform1fv)                                                                                                    \
    X(glUniform4fv)                                                                                                    \
    X(glUniformMatrix3fv)                                                                                              \
    X(glUniformMatrix4fv)                                                                                              \
    X(glEnableVertexAttribArray)                                                                                       \
    X(glDisableVertexAttribArray)                                                                                      \
    X(glVertexAttribPointer)                                                                                           \
    X(glDrawArrays)                                                                                                    \
    X(glDrawElements)                                                                                                  \
    X(glViewport)                                                                                                      \
    X(glScissor)                                                                                                       \
    X(glClearColor)                                                                                                    \
    X(glClearDepthf)                                                                                                   \
    X(glClear)                                                                                                         \
    X(glEnable)                                                                                                        \
    X(glDisable)                                                                                                       \
    X(glBlendFunc)                                                                                                     \
    X(glBlendFuncSeparate)                                                                                             \
    X(glBlendEquation)                                                                                                 \
    X(glColorMask)                                                                                                     \
    X(glDepthRangef)                                                                                                   \
    X(glIsEnabled)                                                                                                     \
    X(glGetFloatv)                                                                                                     \
    X(glDepthFunc)                                                                                                     \
    X(glDepthMask)                                                                                                     \
    X(glCullFace)                                                                                                      \
    X(glFrontFace)                                                                                                     \
    X(glReadPixels)                                                                                                    \
    X(glFinish)                                                                                                        \
    X(glFlush)

// A plain aggregate of pointers with no behaviour of its own: it neither loads a library nor
// checks a pointer before a call, so calling through a slot that is still null is undefined
// behaviour. Each member carries the exact name of the function it points to, which lets
// gl.glClear(mask) read like an ordinary GL call. Copying the struct copies addresses only, and a
// copy taken before the table is filled stays null. GLContext works through a const reference, so
// it sees the filled table and cannot change it.
struct GLFunctions {
// Declares one member whose type is a pointer to the header's function of the same name, so
// parameters, return type and calling convention follow the header and a wrong argument is a
// compile error. The leading :: picks the global function; without it the name would also mean the
// member being declared, and a class may not change a name's meaning that way. The operand of
// decltype is never evaluated, so taking the address here makes no reference for the linker to
// resolve, which is what lets the libraries be opened at run time.
#define KELMO_GL_POINTER(name) decltype(&::name) name = nullptr;
    // As an example, X(eglGetError) becomes a member of type EGLint (*)() named eglGetError and
    // set to nullptr. Members follow the order of the lists, EGL first, and nothing here depends
    // on that order. Both lists land in the same struct, so a name present twice is a duplicate
    // member and does not compile. The helper macro is undefined right after its two uses to keep
    // it out of every file that includes this header. The platform display function is written by
    // hand with its PFN type, because the EGL headers declare extension prototypes only on
    // request.
    KELMO_EGL_FUNCTIONS(KELMO_GL_POINTER)
    KELMO_GLES_FUNCTIONS(KELMO_GL_POINTER)
#undef KELMO_GL_POINTER
    PFNEGLGETPLATFORMDISPLAYEXTPROC eglGetPlatformDisplayEXT = nullptr;
};

} // namespace kelmo
