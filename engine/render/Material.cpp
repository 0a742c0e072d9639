/*
 * Copies a material into an independent object, adding the name suffix once, so a clone of a clone
 * keeps its name.
 */
#include "engine/render/Material.h"

namespace eng {

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    const std::string suffix = " (Instance)";
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        copy->name = name + suffix;
    return copy;
}

}  // namespace eng
