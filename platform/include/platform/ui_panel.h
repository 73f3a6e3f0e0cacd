#pragma once
// A panel: a widget with a size, an optional background (a colour or a picture), a clipping flag
// and absolute layout (children keep the positions they are given).
#include <string>

#include "platform/ui_widget.h"

namespace platform {

class ColorLayer;
class SpriteNode;

namespace ui {

class PanelWidget : public WidgetNode {
public:
    static PanelWidget* create();
    static PanelWidget* create(const Size& size);
    bool init() override;
    bool init(const Size& size);
    const char* typeName() const override { return "Panel"; }

    // The background follows the panel's size. Colour and picture may both be set; the colour
    // is drawn below the picture.
    void setBackgroundColor(const Color3B& color, std::uint8_t opacity = 255);
    void removeBackgroundColor();
    // An empty name removes the picture. False (and a log line) when the picture does not
    // resolve; the previous picture is kept then.
    bool setBackgroundImage(const std::string& name, TextureSource source = TextureSource::File);
    ColorLayer* backgroundColorNode() const { return m_bgColor; }
    SpriteNode* backgroundImageNode() const { return m_bgImage; }
    const std::string& backgroundImageName() const { return m_bgImageName; }

    // On: the widgets inside take touches only inside the panel's rectangle.
    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    bool isClippingContainer() const override { return m_clipping; }

    void setContentSize(const Size& s) override;

private:
    void layoutBackground();

    ColorLayer* m_bgColor = nullptr;   // a child (owned by the tree)
    SpriteNode* m_bgImage = nullptr;   // a child (owned by the tree)
    std::string m_bgImageName;
    bool m_clipping = false;
};

}  // namespace ui
}  // namespace platform
