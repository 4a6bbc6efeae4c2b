#pragma once
// The renderer's GLSL, written to compile both as GLSL 3.30 core and as GLSL ES 3.00 (the version line is added
// by GlProgram). Attribute locations: 0 position, 1 normal, 2 colour, 3 texture coordinate.
namespace engine::GlShaderSources {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPostFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

}  // namespace engine::GlShaderSources
