#pragma once
// UiPolyline: lines through points in the graphic's local space (canvas units from its pivot),
// `width` units wide, with mitred joins (bevelled where a corner is sharper than the miter limit).
// Dashes: with dashLength > 0 each line is drawn as dashes of that length with gaps between.
// Several separate lines can be held (a template of many strokes, a cross mark).
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

class UiPolyline : public Graphic {
public:
    ENG_COMPONENT(UiPolyline)

    UiPolyline() { raycastTarget_ = false; }
    UiPolyline(const UiPolyline&) = default;

    struct Line {
        std::vector<glm::vec2> points;
        bool closed = false;
    };

    // Replaces everything with one line.
    void SetPoints(std::vector<glm::vec2> points, bool closed = false);
    void AddLine(std::vector<glm::vec2> points, bool closed = false);
    void ClearLines() { lines_.clear(); }
    const std::vector<Line>& lines() const { return lines_; }

    float width = 8.0f;
    float dashLength = 0.0f;
    float gapLength = 0.0f;
    float miterLimit = 2.0f;  // times half the width

    void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;

private:
    void Strip(UiMesh& mesh, const std::vector<glm::vec2>& pts, bool closed, glm::vec2 uv) const;

    std::vector<Line> lines_;
};

}  // namespace eng
