/*
 * Enabling and disabling alike notify the owning object, without checking here whether it is
 * static.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace ss {

void MeshRenderer::OnEnable() { gameObject().NoteStaticChange(); }

void MeshRenderer::OnDisable() { gameObject().NoteStaticChange(); }

}  // namespace ss
