/*
 * Turns one table of OpenGL functions into one namespace-scope function pointer per row, so the
 * renderer's GL calls go through addresses looked up at run time instead of symbols bound by the
 * linker. Each row supplies both the pointer's type and its name, which keeps the declarations and
 * whatever else is generated from the table in step. The pointers are shared by the whole process
 * rather than held per context. LoadFunctions() has to succeed with a context current before code
 * calls through them, and FunctionsLoaded() lets other code ask whether that has happened.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded through SDL_GL_GetProcAddress once a
// context is current. They live in ss::gl so they never clash with libGL's own exported symbols.
// The list keeps to what OpenGL ES 3.0 has too (glDrawBuffers, not glDrawBuffer), so that the browser
// build loads the same entry points from WebGL 2; glcorearb.h only supplies the types and constants.
#include <GL/glcorearb.h>

namespace ss::gl {

// An X-macro: the caller passes a macro taking (type, name), and it is applied to each row in
// turn. The type must be the glcorearb.h pointer type for that very function, since a mismatched
// pair would still compile here and then call with the wrong signature. A new entry point needs
// only a row, with a trailing backslash on every row but the last. Keep line comments out of the
// rows: the backslash joins the lines before comments are stripped, so such a comment would
// swallow the rest of the list.
#define SS_GL_FUNCTIONS(X)                                       \
  X(PFNGLGETSTRINGPROC, glGetString)                             \
  X(PFNGLGETERRORPROC, glGetError)                               \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                         \
  X(PFNGLVIEWPORTPROC, glViewport)                               \
  X(PFNGLCLEARCOLORPROC, glClearColor)                           \
  X(PFNGLCLEARPROC, glClear)                                     \
  X(PFNGLENABLEPROC, glEnable)                                   \
  X(PFNGLDISABLEPROC, glDisable)                                 \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                             \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)             \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
  X(PFNGLCULLFACEPROC, glCullFace)                               \
  X(PFNGLFRONTFACEPROC, glFrontFace)                             \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                     \
  X(PFNGLCOLORMASKPROC, glColorMask)                             \
  X(PFNGLSTENCILFUNCPROC, glStencilFunc)                         \
  X(PFNGLSTENCILOPPROC, glStencilOp)                             \
  X(PFNGLSTENCILMASKPROC, glStencilMask)                         \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, glBufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(PFNGLCREATESHADERPROC, glCreateShader)                       \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
  X(PFNGLDETACHSHADERPROC, glDetachShader)                       \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)           \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                           \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                           \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)               \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                     \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
  X(PFNGLSCISSORPROC, glScissor)                                 \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                         \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                           \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                       \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
  X(PFNGLREADPIXELSPROC, glReadPixels)                           \
  X(PFNGLFINISHPROC, glFinish)                                   \
  X(PFNGLFENCESYNCPROC, glFenceSync)                             \
  X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                   \
  X(PFNGLDELETESYNCPROC, glDeleteSync)

// Turns a row into a declaration: X(PFNGLCLEARPROC, glClear) becomes "extern PFNGLCLEARPROC
// glClear;". Because of extern this reserves no storage, so every including file refers to the
// same pointer, which needs exactly one definition in the program. The helper is undefined right
// after use, while SS_GL_FUNCTIONS stays defined for further expansions.
#define SS_GL_DECLARE(type, name) extern type name;
SS_GL_FUNCTIONS(SS_GL_DECLARE)
#undef SS_GL_DECLARE

/// Loads every entry point from the current context; false (and a log line naming the first missing one) on
/// failure.
bool LoadFunctions();
/// Whether LoadFunctions() has succeeded in this process.
bool FunctionsLoaded();

}  // namespace ss::gl
