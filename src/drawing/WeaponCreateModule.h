#pragma once
// WeaponCreateModule: turns drawings into weapons. It keeps the player's last simplified stroke and,
// once the match has scored it, builds a tube along it or clones the ready-made perfect weapon; for
// the bot it builds a tube along random points sized by the bot's difficulty, or clones a
// ready-made weapon.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "src/core/Event.h"
#include "src/drawing/Drawer.h"
#include "src/drawing/SplineCreator.h"
#include "src/fighters/BotInfo.h"
#include "engine/scene/Fresh.h"

namespace ink {

class EnemyCharacter;
class Weapon;

class WeaponCreateModule : public eng::Component {
public:
    ENG_COMPONENT(WeaponCreateModule)

    using WeaponHandler = std::function<void(Weapon*)>;
    using DrawHandler = std::function<void()>;

    WeaponCreateModule() = default;
    WeaponCreateModule(const WeaponCreateModule&);  // the compiler's, made where the referenced types are complete

    Event<Weapon*> CreatedWeaponEvent;  // every player weapon
    eng::Ref<SplineCreator> splineCreator;
    eng::Ref<Drawer> drawer;
    eng::Fresh<std::vector<glm::vec3>> currentDrawPoints;

    // The raw stroke line, which the match hands to the game canvas for scoring.
    eng::LineRenderer* DrawedWeapon() const;

    void Activate(const void* owner, WeaponHandler getWeaponMethod);
    void Deactivate(const void* owner);
    // Never removed: the match calls this once, when it starts waiting for a drawing.
    void SubscrideOnDrawerEvents(DrawHandler onStartDrawMethod, DrawHandler onDrawMethod,
                                 DrawHandler onStopDrawMethod);
    void CreateWeaponFromPoints(const std::vector<glm::vec3>& drawPoints);

    // weaponTemplate is GestureInfo::GetWeapon's answer: the perfect weapon's resource path, or none
    // to build from the stroke. A stroke without points (a tap) builds nothing and raises nothing:
    // the fighter keeps the weapon it has.
    void GetPlayerWeapon(const std::optional<std::string>& weaponTemplate);
    // A new weapon for the bot; nothing is raised. Null only when no weapon could be made at all.
    Weapon* GetWeaponForEnemy(const std::optional<std::string>& weapon, const EnemyCharacter& enemy);
    Weapon* GetWeaponForEnemy(const std::optional<std::string>& weapon, const BotInfo& botInfo);
    static glm::vec3 GetRandomWeaponPoint(const BotInfo& botInfo);

private:
    Weapon* BuildFromPoints(const std::vector<glm::vec3>& points);
    static Weapon* CloneTemplate(const std::string& path);
};

}  // namespace ink
