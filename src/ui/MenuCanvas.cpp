#include "src/ui/MenuCanvas.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"

namespace ink {

MenuCanvas::MenuCanvas(const MenuCanvas& other)
    : ScreenBase(other),
      startGameButton(other.startGameButton),
      settingsButton(other.settingsButton),
      levelText(other.levelText),
      locationText(other.locationText),
      locationRow(other.locationRow),
      locationDotTemplate(other.locationDotTemplate),
      locationDotSpacing(other.locationDotSpacing),
      locationDotSize(other.locationDotSize),
      currentDotSize(other.currentDotSize),
      dotColor(other.dotColor),
      currentDotFill(other.currentDotFill),
      disabledDotColor(other.disabledDotColor) {}

void MenuCanvas::Show() {
    ScreenBase::Show();
    // A second show without a hide must not make one tap start two matches.
    RemoveListeners();
    if (eng::Button* b = startGameButton.Get())
        startListener_ = b->AddClickListener([this] { OnStartGameButtonDown(); });
    if (eng::Button* b = settingsButton.Get())
        settingsListener_ = b->AddClickListener([this] { OnSettingsButtonClick(); });
    RefreshLevelCaption();
    RefreshLocationRow();
}

void MenuCanvas::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    RemoveListeners();
}

void MenuCanvas::RemoveListeners() {
    if (eng::Button* b = startGameButton.Get(); b && startListener_) b->RemoveClickListener(startListener_);
    if (eng::Button* b = settingsButton.Get(); b && settingsListener_)
        b->RemoveClickListener(settingsListener_);
    startListener_ = settingsListener_ = 0;
}

void MenuCanvas::OnStartGameButtonDown() {
    if (GameManager* game = GameManager::Instance()) game->StartMatch();
}

void MenuCanvas::OnSettingsButtonClick() {
    if (ScreensManager* screens = ScreensManager::Instance()) screens->ShowPopup<SettingsScreen>();
}

int MenuCanvas::LevelNumber(const LocationSettings& locations, int locationIndex, int levelIndex) {
    int number = levelIndex + 1;
    for (int i = 0; i < locationIndex; ++i)
        number += static_cast<int>(locations.LocationByIndex(i).LocationLevels.size());
    return number;
}

MenuCanvas::DotState MenuCanvas::DotStateFor(int dotIndex, int currentLevelIndex) {
    if (dotIndex < currentLevelIndex) return DotState::Completed;
    return dotIndex == currentLevelIndex ? DotState::Current : DotState::Disabled;
}

void MenuCanvas::RefreshLevelCaption() {
    eng::Text* text = levelText.Get();
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const GameManager* game = GameManager::InstanceIfCreated();
    if (!text || !levels || !levels->LocationSettings() || !game || !game->textSettings) return;
    const Level* level = levels->CurrentLevel();
    if (level && level->LevelType() == LevelType::BonusLevel) {
        text->SetText(game->textSettings->BonusLevel);
        return;
    }
    const auto& stats = StatisticsManager::Instance();
    const int number = LevelNumber(*levels->LocationSettings(), stats.CurrentLocationIndex(),
                                   stats.CurrentLocationLevelIndex());
    try {
        text->SetText(fmt::format(fmt::runtime(game->textSettings->MenuCurrentLevel), number));
    } catch (const fmt::format_error& e) {
        // A caption with a broken placeholder still shows, and says why once in the log.
        static bool reported = false;
        if (!reported)
            eng::Log::Error("MenuCurrentLevel \"{}\" cannot take the level number: {}",
                            game->textSettings->MenuCurrentLevel, e.what());
        reported = true;
        text->SetText(game->textSettings->MenuCurrentLevel);
    }
}

void MenuCanvas::RefreshLocationRow() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    if (!levels || !levels->LocationSettings()) return;
    const LocationInfo& location = levels->LocationSettings()->CurrentLocation();
    if (eng::Text* text = locationText.Get()) text->SetText(location.LocationName);
    eng::RectTransform* row = locationRow.Get();
    eng::GameObject* dotTemplate = locationDotTemplate.Get();
    if (!row || !dotTemplate) return;
    const int count = static_cast<int>(location.LocationLevels.size());
    // Dots are made once and reused; a shorter location hides the spare ones.
    while (static_cast<int>(locationDots_.size()) < count) {
        eng::GameObject* dot = gameObject().scene().Instantiate(*dotTemplate, &row->transform());
        dot->SetName("Dot" + std::to_string(locationDots_.size()));
        locationDots_.emplace_back(dot);
    }
    const int current = StatisticsManager::Instance().CurrentLocationLevelIndex();
    const float first = -0.5f * locationDotSpacing * static_cast<float>(count - 1);
    for (int i = 0; i < static_cast<int>(locationDots_.size()); ++i) {
        eng::GameObject* dot = locationDots_[i].Get();
        if (!dot) continue;
        dot->SetActive(i < count);
        if (i >= count) continue;
        const DotState state = DotStateFor(i, current);
        const float size = state == DotState::Current ? currentDotSize : locationDotSize;
        eng::RectTransform::Of(*dot).Place(
            {0.5f, 0.5f}, {first + locationDotSpacing * static_cast<float>(i), 0.0f}, {size, size});
        StyleDot(*dot, state);
    }
}

void MenuCanvas::StyleDot(eng::GameObject& dot, DotState state) const {
    auto part = [&dot](const char* name) -> eng::GameObject* {
        eng::Transform* t = dot.transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    if (eng::GameObject* ring = part("Ring"))
        if (auto* image = ring->GetComponent<eng::Image>())
            image->SetColor(state == DotState::Disabled ? disabledDotColor : dotColor);
    if (eng::GameObject* fill = part("Fill")) {
        fill->SetActive(state == DotState::Current);
        if (auto* image = fill->GetComponent<eng::Image>()) image->SetColor(currentDotFill);
    }
    if (eng::GameObject* check = part("Check")) check->SetActive(state == DotState::Completed);
}

}  // namespace ink
