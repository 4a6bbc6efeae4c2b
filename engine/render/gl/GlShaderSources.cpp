/*
 * Holds the GLSL text the renderer draws with, as vertex and fragment stages that pair up through
 * matching varying names. The lit, particle and text vertex stages work in world space and hand on
 * a position or a camera distance, which their fragment stages turn into fog through one shared
 * snippet. The sky and post stages need no vertex data, since a single triangle covers the
 * viewport. Renaming a varying or uniform means changing it in both stages and wherever it is set.
 */
#include "engine/render/gl/GlShaderSources.h"

namespace engine::GlShaderSources {

#define BR_FOG_GLSL                                                                   \
    "uniform vec3 u_fogColor;\n"                                                      \
    "uniform vec3 u_fog;\n" /* start, end, on */                                      \
    "float FogAmount(float dist) {\n"                                                 \
    "    if (u_fog.z < 0.5) return 0.0;\n"                                            \
    "    return clamp((dist - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);\n" \
    "}\n"

// The normal goes out unnormalised, because interpolation would shorten it again; the fragment
// stage normalises it. u_texST scales the texture coordinate by xy, then shifts it by zw.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    gl_Position = u_viewProj * world;
}
)";

// The flags add up: 3 is lit with vertex colours, 6 is lit and flat. Flat shading takes the face
// normal from screen derivatives of the world position and turns it towards the camera, as the
// cross product's sign depends on orientation. A face side-on to the sun gets (0 + 0.2) / 1.2,
// about 0.17, and the sun's share reaches zero at a dot of -0.2. Emission is added after lighting,
// so shade doesn't dim it, but before fog, which still hides it.
const char* const kLitFragment = BR_FOG_GLSL R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_tex;
uniform int u_flags;  // 1 vertex colours, 2 lit, 4 flat
uniform vec3 u_camPos;
uniform vec3 u_sunDir;    // direction the light travels
uniform vec3 u_sunColor;  // colour x intensity (black without a sun)
uniform vec3 u_ambient;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 albedo = u_color * texture(u_tex, v_uv);
    if ((u_flags & 1) != 0) albedo *= v_color;
    vec3 rgb = albedo.rgb;
    vec3 toCamera = u_camPos - v_worldPos;
    if ((u_flags & 2) != 0) {
        vec3 n;
        if ((u_flags & 4) != 0) {
            n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
            if (dot(n, toCamera) < 0.0) n = -n;
        } else {
            n = normalize(v_normal);
        }
        // A little wrap-around so faces side-on to the sun keep some of its warmth.
        float sun = clamp((dot(n, -u_sunDir) + 0.2) / 1.2, 0.0, 1.0);
        // Ambient a little brighter from above than from below: flat faces stay readable in shade.
        float sky = 0.8 + 0.2 * n.y;
        rgb *= u_ambient * sky + u_sunColor * sun;
    }
    rgb += u_emission;
    rgb = mix(rgb, u_fogColor, FogAmount(length(toCamera)));
    o_color = vec4(rgb, albedo.a);
}
)";

// Positions arrive already in world space, so there is no model matrix.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
out vec4 v_color;
out vec2 v_uv;
out float v_dist;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_dist = length(a_position - u_camPos);
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// At fog 0.25 an additive particle keeps 0.75 of its colour. Mixing in the fog colour there would
// add that colour once more for each overlapping particle.
const char* const kParticleFragment = BR_FOG_GLSL R"(
in vec4 v_color;
in vec2 v_uv;
in float v_dist;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform int u_additive;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = u_color * v_color * texture(u_tex, v_uv);
    float fog = FogAmount(v_dist);
    // Added light fades into the fog; blended smoke takes the fog's colour.
    if (u_additive != 0) c.rgb *= 1.0 - fog; else c.rgb = mix(c.rgb, u_fogColor, fog);
    o_color = c;
}
)";

// Fog distance is measured from the world position, after the model matrix, to match u_camPos.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
out vec2 v_uv;
out float v_dist;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_dist = length(world.xyz - u_camPos);
    gl_Position = u_viewProj * world;
}
)";

// The red channel is read as a distance field with the glyph's edge at 0.5. A screen-space change
// of 0.04 gives w = 0.03, so alpha ramps from 0.47 to 0.53. The 0.004 floor keeps the two
// smoothstep edges apart where the field is constant. Discarded pixels write neither colour nor
// depth.
const char* const kTextFragment = BR_FOG_GLSL R"(
in vec2 v_uv;
in float v_dist;
uniform sampler2D u_tex;
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main() {
    float d = texture(u_tex, v_uv).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    float a = smoothstep(0.5 - w, 0.5 + w, d) * u_color.a;
    if (a < 0.004) discard;
    o_color = vec4(mix(u_color.rgb, u_fogColor, FogAmount(v_dist)), a);
}
)";

// Takes world-space points directly, with no model matrix.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// No fog is applied, so lines keep their colour at a distance.
const char* const kLineFragment = R"(
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color; }
)";

// One triangle over the whole viewport, from the vertex number alone.
const char* const kFullscreenVertex = R"(
out vec2 v_ndc;
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky's triangle lies on the far plane: drawn after the opaque things, it fills only what they left.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is unprojected, divided by w and made relative to the camera to get
// a view direction. Exponents below 1 leave the horizon colour quickly: a height of 0.25 is
// already about 0.47 of the way to the top. With a cosine of 0.99 and softness 0, the disc's edge
// runs from 0.9888 to 0.9912; at softness 1 it runs from 0.96 to 0.99 and peaks at half strength.
// The max calls matter because pow is undefined for a negative base.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec3 u_camPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_sun;  // cosine of the disc's angular radius, glow strength, edge softness (0 sharp .. 1 haze)
layout(location = 0) out vec4 o_color;
void main() {
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_camPos);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(u_horizon, u_top, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(u_horizon, u_bottom, pow(clamp(-h, 0.0, 1.0), 0.35));
    float s = dot(dir, u_toSun);
    float edge = (1.0 - u_sun.x) * mix(0.12, 3.0, u_sun.z);
    float disc = smoothstep(u_sun.x - edge, u_sun.x + edge * (1.0 - u_sun.z), s) * (1.0 - 0.5 * u_sun.z);
    float glow = u_sun.y * (0.35 * pow(max(s, 0.0), 12.0) + 0.5 * pow(max(s, 0.0), 200.0));
    c = mix(c, u_sunColor, clamp(disc + glow, 0.0, 1.0));
    o_color = vec4(c, 1.0);
}
)";

// The weights sum to 1, so neutral greys keep their brightness at any u_grey; 0 leaves the
// picture's colour as it was and 1 removes it.
const char* const kPostFragment = R"(
in vec2 v_ndc;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform float u_grey;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 c = texture(u_tex, v_uv).rgb;
    float g = dot(c, vec3(0.299, 0.587, 0.114));
    o_color = vec4(mix(c, vec3(g), u_grey), 1.0);
}
)";

// Maps 0..u_screen to -1..1 with y upwards: on an 800 wide screen, x = 200 becomes -0.5.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform vec2 u_screen;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text takes its colour from the vertices and uses the texture purely as coverage. The branch
// depends on a uniform, so fwidth stays well defined inside it.
const char* const kCanvasFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform int u_text;
layout(location = 0) out vec4 o_color;
void main() {
    if (u_text != 0) {
        float d = texture(u_tex, v_uv).r;
        float w = max(fwidth(d) * 0.75, 0.004);
        o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        o_color = v_color * texture(u_tex, v_uv);
    }
}
)";

#undef BR_FOG_GLSL

}  // namespace engine::GlShaderSources
