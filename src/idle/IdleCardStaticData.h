#pragma once
#include <string>

#include "src/idle/IdleCardTypes.h"

namespace ink {

// What a card looks like: fixed for the run.
struct IdleCardStaticData {
    IdleCardTypes type = IdleCardTypes::Force;
    std::string background;
    std::string disabledBackground;
    std::string icon;
    std::string headerText;  // no screen shows it

    IdleCardStaticData() = default;
    IdleCardStaticData(IdleCardTypes type, std::string background, std::string disabledBackground,
                       std::string icon, std::string headerText)
        : type(type),
          background(std::move(background)),
          disabledBackground(std::move(disabledBackground)),
          icon(std::move(icon)),
          headerText(std::move(headerText)) {}
};

}  // namespace ink
