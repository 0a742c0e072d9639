/*
 * Each LateUpdate projects the chosen fighter into the camera's view and, when it falls outside,
 * places and turns an arrow on the border towards it. EdgePlacement does the geometry in viewport
 * units; LateUpdate then converts the result to the area's local coordinates and keeps it inside
 * the inset. A missing fighter, camera, area or marker hides the arrow.
 */
#include "src/ui/FighterEdgeMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "src/fighters/Character.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"

namespace ink {

// Stretches the direction from the centre until its longer axis reaches the border. For (1.5, 1.0)
// in front of the camera, d is (1, 0.5) and scale 0.5, so edge is (1, 0.75) and the angle about
// 26.6 degrees. On false, edge and angleDegrees are left untouched.
bool FighterEdgeMarker::EdgePlacement(glm::vec3 viewport, glm::vec2& edge, float& angleDegrees) {
    glm::vec2 d(viewport.x - 0.5f, viewport.y - 0.5f);
    // Behind the camera the projection comes out mirrored.
    if (viewport.z < 0.0f) d = -d;
    const bool inside = viewport.z > 0.0f && std::abs(d.x) <= 0.5f && std::abs(d.y) <= 0.5f;
    if (inside) return false;
    // A point straight behind the camera gives no direction and would divide by zero below;
    // downwards is used instead.
    if (glm::length(d) < 1e-6f) d = {0.0f, -1.0f};
    const float scale = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    edge = glm::vec2(0.5f) + d * scale;
    angleDegrees = glm::degrees(std::atan2(d.y, d.x));
    return true;
}

bool FighterEdgeMarker::IsShowing() const {
    const eng::RectTransform* m = marker.Get();
    return m && m->gameObject().activeSelf();
}

Character* FighterEdgeMarker::Fighter() const {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    // Outside the Match state there is no fighter to mark, which hides the arrow during the
    // countdown and after the end.
    if (!level || level->MatchState() != MatchStates::Match) return nullptr;
    Character* fighter = forPlayer ? static_cast<Character*>(level->Player())
                                   : static_cast<Character*>(level->Enemy());
    return fighter && !fighter->isDeath ? fighter : nullptr;
}

void FighterEdgeMarker::Show(bool show) {
    if (auto* m = marker.Get(); m && m->gameObject().activeSelf() != show) m->gameObject().SetActive(show);
}

void FighterEdgeMarker::LateUpdate() {
    const Character* fighter = Fighter();
    const eng::Camera* camera = eng::Camera::main();
    eng::RectTransform* where = area.Get();
    eng::RectTransform* arrow = marker.Get();
    if (!fighter || !camera || !where || !arrow) return Show(false);
    // A fighter without a look point is tracked by its own object's position.
    const eng::GameObject* body = fighter->LookPoint() ? fighter->LookPoint() : &fighter->gameObject();
    glm::vec2 edge;
    float angle = 0.0f;
    if (!EdgePlacement(camera->WorldToViewportPoint(body->transform().position()), edge, angle))
        return Show(false);
    const glm::vec3 screen = camera->ViewportToScreenPoint({edge, 1.0f});
    glm::vec2 local;
    if (!where->ScreenPointToLocalPoint(glm::vec2(screen), local)) return Show(false);
    const eng::UiRect rect = where->rect();
    // The inset is capped at half the area because std::clamp needs its low bound not above the
    // high one. With a width of 100 and an inset of 80, 50 is used and both bounds meet in the
    // middle.
    const float insetX = std::min(inset, rect.width * 0.5f), insetY = std::min(inset, rect.height * 0.5f);
    local.x = std::clamp(local.x, rect.x + insetX, rect.x + rect.width - insetX);
    local.y = std::clamp(local.y, rect.y + insetY, rect.y + rect.height - insetY);
    // Anchored to the centre, the marker takes its position as an offset from there, so the area's
    // centre is subtracted from local.
    arrow->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    arrow->SetAnchoredPosition(local - rect.center());
    arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    Show(true);
}

}  // namespace ink
