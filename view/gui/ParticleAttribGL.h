// The GL side of the particle drawing attributes: the billboard texture and the shader
// switch.
#pragma once

class ParticleAttrib_cls;

/// Uploads `a`'s billboard texture from TexFileBillboard (found as program data when
/// relative) into its texture, made first when it has none in the current context; an
/// unreadable file leaves an empty 0 x 0 texture. GUI thread, the views' GL context current.
void UploadBillboard(ParticleAttrib_cls& a);
/// `a`'s billboard texture name; 0 before the first upload and once its context has gone.
unsigned BillboardTexture(const ParticleAttrib_cls& a);
/// The shared shader manager's Use with `a`'s ShaderType and `lightCount`; nothing while
/// there is no manager.
void UseAttribShader(const ParticleAttrib_cls& a, int lightCount);
/// The shared shader manager's Stop; nothing while there is no manager.
void StopAttribShader(const ParticleAttrib_cls& a);
