#pragma once
// Text for the demo's overlay: DejaVu Sans Bold baked once into a TextureStore atlas with
// stb_truetype, drawn as quads into a DrawList2D, with the dark outline white text gets on colour.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/DrawList2D.h"

namespace ink {

class DemoText {
public:
    enum class Align { Left, Centre, Right };
    // False (logged once) when the font file is missing: the demo then shows no text.
    static bool Ready();
    // Draws text with its baseline at y; size is the font's pixel height.
    static void Draw(eng::DrawList2D& list, const std::string& text, glm::vec2 position, float size,
                     glm::vec4 colour, Align align = Align::Left, float outline = 0.0f,
                     glm::vec4 outlineColour = {0.11f, 0.21f, 0.34f, 1});
    static float Width(const std::string& text, float size);
};

}  // namespace ink
