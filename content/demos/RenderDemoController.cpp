/*
 * Animates the demo's figures, turns pointer input into button clicks and trail points, and paints
 * the overlay on top. OnEnable hands DrawOverlay to the 2D overlay and makes the click sound;
 * OnDisable withdraws it again. Each Update moves the figures, settles the button's state and then
 * extends the trail, while DrawOverlay only reads the resulting click count and held flag. Hit
 * test and drawing both start from ButtonRect, so a layout change there moves the two together.
 */
#include "content/demos/RenderDemoController.h"

#include <fmt/format.h>

#include <cmath>

#include "content/demos/DemoText.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/input/Input.h"
#include "engine/render/CodeSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace ink {

namespace {

using eng::Rgb;

// A nine-slice quad set: the corners keep their size, the edges and middle stretch.
void NineSlice(eng::DrawList2D& list, const eng::CodeSprite& s, glm::vec2 lo, glm::vec2 hi, float scale,
               glm::vec4 colour) {
    const glm::vec2 size = glm::vec2(s.size);
    // border: left, bottom, right, top (pixels of the texture)
    const float xs[4] = {lo.x, lo.x + s.border.x * scale, hi.x - s.border.z * scale, hi.x};
    const float ys[4] = {lo.y, lo.y + s.border.y * scale, hi.y - s.border.w * scale, hi.y};
    // v = 0 is the texture's top row.
    const float us[4] = {0.0f, s.border.x / size.x, 1.0f - s.border.z / size.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - s.border.y / size.y, s.border.w / size.y, 0.0f};
    // Neighbouring quads share their grid lines, so the nine pieces meet without gaps. The
    // rectangle must be at least as wide and high as its two scaled borders together, or the inner
    // lines cross and the middle quads turn inside out.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            list.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                         eng::PackRgba(colour), s.texture);
}

void Icon(eng::DrawList2D& list, const std::string& name, glm::vec2 centre, float height,
          glm::vec4 colour = {1, 1, 1, 1}) {
    // The height is given and the width follows the texture's proportions: a 64x32 sprite at
    // height 96 is drawn 192 wide. A sprite that tests false draws nothing and returns before its
    // size is used as a divisor.
    const eng::CodeSprite s = eng::CodeSprites::Get(name);
    if (!s) return;
    const glm::vec2 half =
        glm::vec2(height * static_cast<float>(s.size.x) / static_cast<float>(s.size.y), height) * 0.5f;
    list.AddQuad(centre - half, centre + half, {0, 1}, {1, 0}, eng::PackRgba(colour), s.texture);
}

}  // namespace

RenderDemoController::RenderDemoController(const RenderDemoController&) = default;

float RenderDemoController::LayoutScale(glm::vec2 window) {
    // The tighter side decides: a 540x960 window gives 0.5, a 1920x1080 one gives 0.5625 from its
    // height.
    return std::min(window.x / 1080.0f, window.y / 1920.0f);
}

glm::vec4 RenderDemoController::ButtonRect(glm::vec2 window) {
    // About 640x180, centred, 260 above the bottom of the 1080x1920 layout.
    const float s = LayoutScale(window);
    const glm::vec2 size = glm::vec2(640, 180) * s;
    // In a 540x960 window the scale is 0.5, so the button runs from (110, 130) to (430, 220), with
    // y counted upwards from the bottom.
    const glm::vec2 lo(window.x * 0.5f - size.x * 0.5f, 260.0f * s);
    return {lo.x, lo.y, lo.x + size.x, lo.y + size.y};
}

void RenderDemoController::OnEnable() {
    // The callback captures this, so the id is kept for OnDisable to remove it before the
    // component goes away.
    overlay_ = eng::Overlay2D::AddProvider(
        100, [this](eng::DrawList2D& list, glm::vec2 window) { DrawOverlay(list, window); });
    tick_ = eng::SynthesizeTick();
}

void RenderDemoController::OnDisable() {
    eng::Overlay2D::RemoveProvider(overlay_);
    overlay_ = 0;
}

void RenderDemoController::Update() {
    const float t = eng::Time::time();
    // Arms turn 220 degrees a second, each a quarter turn ahead of the one before; at t = 2 the
    // first stands at 440 - 360 = 80 degrees and the second at 170. Empty references are skipped.
    for (std::size_t i = 0; i < weaponArms.size(); ++i)
        if (auto* arm = weaponArms[i].Get())
            arm->transform().SetLocalEulerAngles({std::fmod(t * 220.0f + 90.0f * i, 360.0f), 0, 0});
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (auto* body = bodies[i].Get()) {
            glm::vec3 p = body->transform().localPosition();
            // The height is overwritten rather than added to, so a body bobs within 0.03 of local
            // y = 0 whatever height it was given. The 1.7 radian offset keeps the figures out of
            // step.
            p.y = 0.03f * std::sin(t * 3.0f + static_cast<float>(i) * 1.7f);
            body->transform().SetLocalPosition(p);
        }

    // The button: pressed when the pointer goes down on it, clicked when it comes up on it.
    const glm::vec4 r = ButtonRect(eng::Input::screenSize());
    const glm::vec2 p = eng::Input::pointerPosition();
    const bool over = p.x >= r.x && p.x <= r.z && p.y >= r.y && p.y <= r.w;
    // Where the press began is latched until release: a drag that starts elsewhere can't click,
    // and sliding off and back on restores the held look. Handling the press before the release
    // lets a tap that falls within one frame still count.
    if (eng::Input::GetPointerDown()) pressedOnButton_ = over;
    buttonHeld_ = pressedOnButton_ && eng::Input::GetPointer() && over;
    if (eng::Input::GetPointerUp()) {
        if (pressedOnButton_ && over) {
            ++clicks_;
            if (auto* sound = GetComponent<eng::AudioSource>()) sound->PlayOneShot(tick_);
        }
        pressedOnButton_ = false;
    }
    FollowPointer();
}

void RenderDemoController::FollowPointer() {
    auto* cam = camera.Get();
    auto* line = trail.Get();
    if (!cam || !line) return;
    const glm::vec2 p = eng::Input::pointerPosition();
    // A resting pointer adds no points, so it can't push the older ones out of the line.
    if (p == lastPointer_) return;
    // The first position seen is where the pointer rests, not a movement.
    const bool first = lastPointer_.x < 0.0f;
    lastPointer_ = p;
    if (first) return;
    // The pointer's ray meets the vertical plane through the middle of the arena.
    const eng::Ray ray = cam->ScreenPointToRay(p);
    const auto hit = eng::IntersectPlane(ray, {0, 0, 0}, {1, 0, 0});
    if (!hit) return;
    std::vector<glm::vec3> points = line->GetPositions();
    points.push_back(ray.GetPoint(*hit));
    // One point comes in and at most one goes out, the oldest, so with the default of 48 the 49th
    // point drops the first.
    if (static_cast<int>(points.size()) > maxTrailPoints) points.erase(points.begin());
    line->SetPositions(std::move(points));
}

void RenderDemoController::DrawOverlay(eng::DrawList2D& list, glm::vec2 w) const {
    const float s = LayoutScale(w);
    // Centres the layout across the window and measures y from the bottom, so spare height stays
    // empty at the top. At 1920x1080 the side margin is 656.25 pixels and x = 540 lands on 960,
    // the same middle ButtonRect uses.
    auto L = [&](float x, float y) {
        return glm::vec2(x * s + (w.x - 1080.0f * s) * 0.5f, y * s);
    };  // layout → pixels
    const eng::CodeSprite panel = eng::CodeSprites::Get("panel");
    const eng::CodeSprite button = eng::CodeSprites::Get("button");
    const glm::vec4 white(1.0f), ink(0.11f, 0.21f, 0.34f, 1.0f);

    // Currency bar: coins left, gems right, keys under it.
    NineSlice(list, panel, L(48, 1700), L(448, 1840), s * 0.75f, white);
    Icon(list, "coin", L(130, 1770), 96 * s);
    DemoText::Draw(list, "1,250", L(190, 1748), 56 * s, ink);
    NineSlice(list, panel, L(632, 1700), L(1032, 1840), s * 0.75f, white);
    Icon(list, "gem", L(714, 1770), 96 * s);
    DemoText::Draw(list, "85", L(774, 1748), 56 * s, ink);
    for (int k = 0; k < 3; ++k)
        Icon(list, "key", L(110 + 90 * k, 1640), 72 * s, k < 2 ? white : glm::vec4(1, 1, 1, 0.35f));

    // Level caption with both fighters' flags.
    DemoText::Draw(list, "LEVEL 12", L(540, 1530), 96 * s, white, DemoText::Align::Centre, 4 * s, ink);
    Icon(list, "flag_0", L(250, 1420), 90 * s);
    DemoText::Draw(list, "YOU", L(320, 1400), 52 * s, white, DemoText::Align::Left, 4 * s, ink);
    Icon(list, "flag_4", L(830, 1420), 90 * s);
    DemoText::Draw(list, "BOT", L(760, 1400), 52 * s, white, DemoText::Align::Right, 4 * s, ink);

    // Three cards above the button.
    const char* cards[3][2] = {{"FORCE", "gem"}, {"SPEED", "coin"}, {"MONEY", "chest"}};
    for (int i = 0; i < 3; ++i) {
        // Cards start at 80, 400 and 720; being 280 wide, they leave gaps of 40 and equal margins
        // of 80.
        const float x = 80 + i * 320.0f;
        NineSlice(list, panel, L(x, 480), L(x + 280, 760), s * 0.75f, white);
        Icon(list, cards[i][1], L(x + 140, 650), 110 * s);
        DemoText::Draw(list, cards[i][0], L(x + 140, 540), 44 * s, ink, DemoText::Align::Centre);
    }

    // The button, darker and a little smaller while held.
    glm::vec4 r = ButtonRect(w);
    glm::vec2 lo(r.x, r.y), hi(r.z, r.w);
    // Only the picture shrinks about its centre; Update keeps testing the full rectangle, so a
    // pointer near the edge doesn't make the button flicker.
    if (buttonHeld_) {
        const glm::vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f * 0.94f;
        lo = c - half;
        hi = c + half;
    }
    NineSlice(list, button, lo, hi, s, buttonHeld_ ? Rgb(0x1F9E93) : Rgb(0x2EC4B6));
    DemoText::Draw(list, fmt::format("CLICKS: {}", clicks_),
                   {(lo.x + hi.x) * 0.5f, lo.y + (hi.y - lo.y) * 0.33f},
                   64 * s * (buttonHeld_ ? 0.94f : 1.0f), white, DemoText::Align::Centre, 4 * s, ink);
    DemoText::Draw(list, "TAP THE BUTTON - DRAG TO DRAW", L(540, 150), 36 * s, glm::vec4(1, 1, 1, 0.85f),
                   DemoText::Align::Centre, 3 * s, ink);
}

}  // namespace ink
