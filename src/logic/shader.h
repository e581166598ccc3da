// The keys of the shader programs the host lets a node switch to (Node::setShaderKey). Screens grey
// out locked, disabled or defeated things with the grey key and give them their look back with
// the normal one; an item whose parts switch together keeps its current key in its own record.
// Constants only.
#pragma once

namespace logic::shader {

inline constexpr const char* ShaderPositionTextureColor = "ShaderPositionTextureColor";  // normal
inline constexpr const char* ShaderPositionTextureGray = "ShaderPositionTextureGray";    // grey
inline constexpr const char* ShaderPositionTextureInverse = "ShaderPositionTextureInverse";
inline constexpr const char* ShaderPositionColorPower = "ShaderPositionColorPower";
inline constexpr const char* ShaderPositionTextureColorAlphaTest =
    "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* ShaderPositionColor = "ShaderPositionColor";
inline constexpr const char* ShaderPositionTexture = "ShaderPositionTexture";
inline constexpr const char* ShaderPositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* ShaderPositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* ShaderPosition_uColor = "ShaderPosition_uColor";
inline constexpr const char* ShaderPositionLengthTextureColor = "ShaderPositionLengthTextureColor";
inline constexpr const char* Shader_ControlSwitch = "Shader_ControlSwitch";

inline constexpr const char* kAll[] = {
    ShaderPositionTextureColor,   ShaderPositionTextureGray,
    ShaderPositionTextureInverse, ShaderPositionColorPower,
    ShaderPositionTextureColorAlphaTest, ShaderPositionColor,
    ShaderPositionTexture,        ShaderPositionTexture_uColor,
    ShaderPositionTextureA8Color, ShaderPosition_uColor,
    ShaderPositionLengthTextureColor, Shader_ControlSwitch,
};

}  // namespace logic::shader
