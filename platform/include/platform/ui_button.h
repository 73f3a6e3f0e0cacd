#pragma once
// A push button: up to three pictures (normal, pressed, disabled) and an optional title.
//
// The pictures are internal child sprites centred on the button. The look follows the widget
// state: normal shows the normal picture; pressed shows the pressed picture (the normal one when
// there is none); disabled shows the disabled picture (the normal one when there is none). The
// pressed picture is visible only while the button is highlighted and bright.
//
// Pressed zoom scales the shown picture node to 1.1 in 0.05 s when pressed and back to 1 in 0.05 s
// when released. It runs on the picture node, never on the button, so the button's own action
// counts never see it.
//
// Content size: by default the button adapts to its normal picture (setContentSize is only kept
// for when adapting stops or there is no normal picture). ignoreContentAdaptWithSize(false) makes
// the size the one given with setContentSize, e.g. a 100x100 button without any picture.
//
// Nine-slice (setScale9Enabled(true)): the content size is the one given with setContentSize
// whatever the adapting, and every picture is stretched to it (the picture sprites' content size
// follows the button's; their scale stays free for the pressed zoom). Turning it off gives the
// pictures their own size back.
#include <string>

#include "platform/ui_widget.h"

namespace platform {

class SpriteNode;
class TextItem;

namespace ui {

class PushButton : public WidgetNode {
public:
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kZoomSeconds = 0.05f;
    static constexpr int kZoomActionTag = 0x5a4f;   // on the picture nodes
    static constexpr float kTitleFontSize = 14.f;   // the title made by setTitleText

    static PushButton* create();
    // Empty names mean no picture of that kind. A name that does not resolve is logged and leaves
    // that picture out; the button is still made.
    static PushButton* create(const std::string& normal, const std::string& pressed = std::string(),
                              const std::string& disabled = std::string(),
                              TextureSource source = TextureSource::File);
    // Touch on.
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureSource source);
    const char* typeName() const override { return "Button"; }

    // Replaces all three pictures (also while running). False when a non-empty name does not
    // resolve (that picture is left out; the others load).
    bool loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureSource source = TextureSource::File);
    // The names last asked for (even when they did not resolve).
    const std::string& normalImageName() const { return m_normalName; }
    const std::string& pressedImageName() const { return m_pressedName; }
    const std::string& disabledImageName() const { return m_disabledName; }
    TextureSource textureSource() const { return m_source; }
    SpriteNode* normalImageNode() const { return m_normal; }
    SpriteNode* pressedImageNode() const { return m_pressed; }    // null without a pressed picture
    SpriteNode* disabledImageNode() const { return m_disabled; }  // null without a disabled picture

    void setPressedZoom(bool on);
    bool isPressedZoom() const { return m_zoom; }

    // true (default): the content size is the normal picture's; false: the size given.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_adapt; }
    void setContentSize(const Size& s) override;

    // Nine-slice stretching of the pictures to the given size (off by default).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_scale9; }

    // Makes a system-font title the first time; every call centres the title on the button.
    void setTitleText(const std::string& text);
    std::string titleText() const;
    // Uses `label` as the title (the old title is removed) and centres it. False (logged) for a
    // label that already has a parent; null removes the title.
    bool setTitleLabel(TextItem* label);
    TextItem* titleLabel() const { return m_title; }

    void onStateNormal() override;
    void onStatePressed() override;
    void onStateDisabled() override;

private:
    SpriteNode* replacePicture(SpriteNode* old, const std::string& name, bool* ok);
    void updateSize();
    void fitPictures();
    void centreChildren();
    void centreTitle();
    void zoomTo(SpriteNode* picture, float scale);
    void resetZoom();

    SpriteNode* m_normal = nullptr;    // children (owned by the tree)
    SpriteNode* m_pressed = nullptr;
    SpriteNode* m_disabled = nullptr;
    TextItem* m_title = nullptr;
    std::string m_normalName;
    std::string m_pressedName;
    std::string m_disabledName;
    TextureSource m_source = TextureSource::File;
    bool m_zoom = false;
    bool m_adapt = true;
    bool m_scale9 = false;
    Size m_customSize;
};

}  // namespace ui
}  // namespace platform
