#include "content/builders.h"

namespace cumulo::content {

eng::GameObject* image(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                       eng::Vec2 size, const std::string& sprite, int order) {
    eng::GameObject* o = m(name, parent);
    o->ui = true;
    o->setPosition({center.x, center.y, 0});
    auto* s = o->add<eng::Sprite>();
    s->sprite = sprite;
    s->size = size;
    s->sortingOrder = order;
    return o;
}

eng::GameObject* label(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                       const std::string& text, float fontSize, eng::Vec2 box, eng::Color color) {
    eng::GameObject* o = m(name, parent);
    o->ui = true;
    o->setPosition({center.x, center.y, 0});
    auto* l = o->add<eng::TextLabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->box = box;
    l->color = color;
    bool dark = color.r + color.g + color.b < 1.5f;
    l->outlineWidth = dark ? 0 : 3;
    return o;
}

eng::GameObject* panel(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 cardCenter,
                       eng::Vec2 cardSize, bool dimmer, const std::string& sprite) {
    eng::GameObject* root = m(name, parent);
    root->ui = true;
    root->setPosition({cardCenter.x, cardCenter.y, 0});
    if (dimmer) {
        // A dialog: on the stack of open panels while shown, so back and the
        // keys' focus reach it before what it covers.
        root->add<eng::Panel>();
        eng::GameObject* d =
            image(m, root, name + "Fondo", {360, 640}, {720, 1280}, "");  // no picture: a plain tinted rectangle
        d->get<eng::Sprite>()->color = look::kShade;
        // The dimmer swallows taps so nothing behind the dialog reacts.
        d->add<eng::Control>()->size = {720, 1280};
    }
    if (!sprite.empty()) image(m, root, name + "Marco", cardCenter, cardSize, sprite);
    return root;
}

eng::GameObject* button(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                        eng::Vec2 size, const std::string& sprite, const std::string& caption,
                        const std::string& icon) {
    eng::GameObject* b = image(m, parent, name, center, size, sprite);
    b->add<eng::Control>()->size = size;
    // The caption gets the width the icon leaves, with a clear gap on both
    // sides, and one size for every button of one height.
    constexpr float kPad = 22, kGap = 12;
    float left = center.x - size.x / 2 + kPad, right = center.x + size.x / 2 - kPad;
    if (!icon.empty()) {
        float iconSize = std::min(size.y * 0.62f, 84.0f);
        float ix = caption.empty() ? center.x : left + iconSize * 0.5f;
        image(m, b, name + "Icono", {ix, center.y}, {iconSize, iconSize}, icon);
        left = ix + iconSize * 0.5f + kGap;
    }
    if (!caption.empty())
        label(m, b, name + "Texto", {(left + right) / 2, center.y}, caption,
              std::min(look::kTextSize, size.y * 0.4f), {right - left, size.y * 0.8f});
    return b;
}

}  // namespace cumulo::content
