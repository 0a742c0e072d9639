#pragma once
// A fresh engine with a window size and helpers to build UI trees and tap them.
#include <string>

#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "support/TestEngine.h"

namespace uitest {

class UiTest : public test::EngineTest {
protected:
    UiTest() { SetWindow({1080.0f, 1920.0f}); }

    void SetWindow(glm::vec2 size) {
        input().SetScreenSize(size);
        eng::Input::MutableState().screenSize = size;
        eng::Canvas::ForceUpdateCanvases();
    }

    eng::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = scene().CreateObject(name);
        auto* c = go->AddComponent<eng::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    eng::RectTransform& Child(eng::Component& parent, const std::string& name) {
        return Child(parent.gameObject(), name);
    }
    eng::RectTransform& Child(eng::GameObject& parent, const std::string& name) {
        auto* go = scene().CreateObject(name, &parent.transform());
        return eng::RectTransform::Of(*go);
    }
    // A solid image pinned with its centre at pos (canvas units from the parent's centre).
    eng::Image* Box(eng::Component& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        auto& rt = Child(parent, name);
        rt.Place({0.5f, 0.5f}, pos, size);
        return rt.gameObject().AddComponent<eng::Image>();
    }
    eng::Button* ButtonAt(eng::Component& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                          int* clicks) {
        auto* img = Box(parent, name, pos, size);
        auto* b = img->gameObject().AddComponent<eng::Button>();
        if (clicks) b->AddClickListener([clicks] { ++*clicks; });
        return b;
    }

    // Window pixels of a canvas point given from the centre, for the default 1080×1920 window.
    static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(540.0f, 960.0f) + fromCentre; }

    void Tap(glm::vec2 screen) {
        input().Press(screen);
        Frames(1);
        input().Release();
        Frames(1);
    }

    eng::DrawList2D Draw(glm::vec2 windowSize = {0, 0}) {
        eng::DrawList2D list;
        if (windowSize.x <= 0) windowSize = eng::Input::screenSize();
        eng::Overlay2D::Build(list, windowSize);
        return list;
    }
};

}  // namespace uitest
