/*
 * Deletes the GL texture unless its alive token has expired.
 */
#include "engine/render/gl/GlTexture.h"

namespace engine {

GlTexture::~GlTexture() {
    if (!alive.expired()) glDeleteTextures(1, &id);
}

}  // namespace engine
