/*
 * Labels a marked collider as body or weapon; markers start as Body.
 */
#pragma once

namespace ink {

enum class CharacterColliderTypes : int { Body = 0, Weapon = 1 };

}  // namespace ink
