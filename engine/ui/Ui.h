#pragma once
// Everything a screen built in code needs from the UI toolkit. A panel with a title and a button:
//
//   auto* root = scene.CreateObject("MenuCanvas");
//   root->AddComponent<eng::Canvas>();                        // 1080×1920 units over the window
//   auto* panel = scene.CreateObject("Panel", &root->transform());
//   eng::RectTransform::Of(*panel).Place({0.5f, 0.5f}, {0, 0}, {900, 600});  // centred
//   auto* bg = panel->AddComponent<eng::Image>();
//   bg->SetSprite(eng::Sprite::FromTexture(panelTexture, {32, 32, 32, 32}));
//   bg->SetType(eng::Image::Type::Sliced);
//   auto* title = scene.CreateObject("Title", &panel->transform());
//   eng::RectTransform::Of(*title).Stretch(40, 400, 40, 40);  // inset from the panel's edges
//   auto* text = title->AddComponent<eng::Text>();
//   text->SetText("YOU WIN!");
//   text->SetFontStyle(eng::FontStyle::Bold);
//   text->SetFontSize(96);
//   auto* claim = scene.CreateObject("Claim", &panel->transform());
//   eng::RectTransform::Of(*claim).Place({0.5f, 0}, {0, 60}, {640, 180});  // bottom centre
//   claim->AddComponent<eng::Image>()->SetColor({0.18f, 0.77f, 0.71f, 1});
//   auto* button = claim->AddComponent<eng::Button>();
//   eng::ListenerId id = button->AddClickListener([this] { Claim(); });
//   ...
//   button->RemoveClickListener(id);
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiPolyline.h"
#include "engine/ui/VerticalLayoutGroup.h"
