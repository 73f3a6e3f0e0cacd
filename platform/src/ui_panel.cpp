/*
 * Gives a widget an optional colour layer and an optional picture as background, both kept as
 * children at extremely low z values. The background setters and setContentSize() end in
 * layoutBackground(), which fits the colour layer to the panel and centres the picture without
 * resizing it. Either background may be null, and the layout then skips it.
 */
#include "platform/ui_panel.h"

#include "platform/log.h"
#include "platform/sprite.h"

namespace platform {
namespace ui {
namespace {

// Backgrounds sit below every child the game adds (z >= 0 or the usual negative layers).
constexpr int kBackgroundColorZ = -0x7ffffff0;
// One above the colour, so the picture is drawn over it.
constexpr int kBackgroundImageZ = -0x7fffffef;

SpriteNode* makeSprite(const std::string& name, TextureSource source) {
    return source == TextureSource::Frame ? SpriteNode::createWithFrameName(name)
                                          : SpriteNode::createWithFile(name);
}

}  // namespace

PanelWidget* PanelWidget::create() { return platform::create<PanelWidget>(); }

PanelWidget* PanelWidget::create(const Size& size) { return platform::create<PanelWidget>(size); }

// The anchor is set after the base init, so it replaces whatever that left.
bool PanelWidget::init() {
    if (!WidgetNode::init()) return false;
    // A layout is placed by its bottom-left corner: its children are laid out in its rectangle.
    setAnchorPoint(Vec2(0.f, 0.f));
    return true;
}

bool PanelWidget::init(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    return true;
}

// Both background pointers may still be null when this runs during initialisation;
// layoutBackground() copes with that.
void PanelWidget::setContentSize(const Size& s) {
    WidgetNode::setContentSize(s);
    layoutBackground();
}

void PanelWidget::setBackgroundColor(const Color3B& color, std::uint8_t opacity) {
    // The layer is made on the first call and only recoloured later, so repeated calls do not
    // stack layers.
    if (m_bgColor == nullptr) {
        m_bgColor = ColorLayer::create(Color4B(color.r, color.g, color.b, opacity),
                                       contentSize().width, contentSize().height);
        if (m_bgColor == nullptr) {
            log("PanelWidget: could not make the background colour layer");
            return;
        }
        addChild(m_bgColor, kBackgroundColorZ);
    }
    m_bgColor->setColor(color);
    m_bgColor->setOpacity(opacity);
    layoutBackground();
}

void PanelWidget::removeBackgroundColor() {
    if (m_bgColor == nullptr) return;
    ColorLayer* layer = m_bgColor;
    // The pointer is cleared before the removal, which may destroy the layer, so no later layout
    // can reach it.
    m_bgColor = nullptr;
    layer->removeFromParent();
}

bool PanelWidget::setBackgroundImage(const std::string& name, TextureSource source) {
    // An empty name removes the picture and counts as success, also when there was none.
    if (name.empty()) {
        if (m_bgImage != nullptr) {
            SpriteNode* old = m_bgImage;
            m_bgImage = nullptr;
            old->removeFromParent();
        }
        m_bgImageName.clear();
        return true;
    }
    // The new sprite is made before the old one is removed, so a name that does not resolve leaves
    // the current picture and its stored name in place.
    SpriteNode* sprite = makeSprite(name, source);
    if (sprite == nullptr) {
        log("PanelWidget: background picture \"%s\" does not resolve", name.c_str());
        return false;
    }
    if (m_bgImage != nullptr) {
        SpriteNode* old = m_bgImage;
        m_bgImage = nullptr;
        old->removeFromParent();
    }
    m_bgImage = sprite;
    m_bgImageName = name;
    addChild(m_bgImage, kBackgroundImageZ);
    layoutBackground();
    return true;
}

void PanelWidget::layoutBackground() {
    const Size& s = contentSize();
    if (m_bgColor != nullptr) {
        m_bgColor->setContentSize(s);
        m_bgColor->setPosition(Vec2(0.f, 0.f));
    }
    // For a panel of 200 by 100 the picture goes to (100, 50), and it may stick out if it is
    // larger.
    if (m_bgImage != nullptr) m_bgImage->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
}

}  // namespace ui
}  // namespace platform
