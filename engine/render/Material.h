#pragma once
// Material: how a surface is shaded. Renderers hold materials through std::shared_ptr, so one
// material shared by many renderers recolours all of them at once; Clone makes a private copy.
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/TextureStore.h"

namespace eng {

enum class Shading {
    Lit,    // directional light plus ambient
    Unlit,  // the colour as it is (lines, effects, sky cards)
};

enum class BlendMode {
    Opaque,
    Transparent,  // alpha blended, drawn after opaque objects, back to front
    Additive,     // glows (sparks, fire)
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color(1.0f), Shading shading = Shading::Lit)
        : name(std::move(name)), color_(color), shading_(shading) {}

    static std::shared_ptr<Material> Create(std::string name, Color color = Color(1.0f),
                                            Shading shading = Shading::Lit) {
        return std::make_shared<Material>(std::move(name), color, shading);
    }
    // A new material with the same settings ("Name (Instance)"); changing it leaves this one alone.
    std::shared_ptr<Material> Clone() const;

    std::string name;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    Shading shading() const { return shading_; }
    void SetShading(Shading s) { shading_ = s; }
    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode b) { blend_ = b; }
    bool isTransparent() const { return blend_ != BlendMode::Opaque; }
    TextureId texture() const { return texture_; }
    void SetTexture(TextureId t) { texture_ = t; }
    // Both sides drawn (planes, ribbons, flat cards).
    bool doubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool d) { doubleSided_ = d; }
    // Added light that ignores the light direction (a glow that still shows the shape).
    float emission() const { return emission_; }
    void SetEmission(float e) { emission_ = e; }

private:
    Color color_{1.0f};
    Shading shading_ = Shading::Lit;
    BlendMode blend_ = BlendMode::Opaque;
    TextureId texture_{};
    bool doubleSided_ = false;
    float emission_ = 0.0f;
};

}  // namespace eng
