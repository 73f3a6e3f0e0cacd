/*
 * Builds a push button from up to three picture sprites and an optional title label, all kept as
 * children of the widget. Loading pictures or changing the size settings goes through
 * updateSize(), which picks the button's size, stretches the pictures in scale-9 mode and
 * recentres the children when the size changed. The onState methods then choose which picture
 * shows and run or reset the press zoom. A missing picture is a null pointer throughout, and the
 * normal picture stands in for a missing pressed or disabled one.
 */
#include "platform/ui_button.h"

#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace platform {
namespace ui {
namespace {

// Pictures below the title, the title below every child the game adds at z >= 0.
constexpr int kPictureZ = -2;
// Being negative, this also keeps the title under children added at the default z of 0 or above.
constexpr int kTitleZ = -1;

}  // namespace

PushButton* PushButton::create() { return platform::create<PushButton>(); }

PushButton* PushButton::create(const std::string& normal, const std::string& pressed,
                               const std::string& disabled, TextureSource source) {
    return platform::create<PushButton>(normal, pressed, disabled, source);
}

bool PushButton::init() {
    if (!WidgetNode::init()) return false;
    setTouchEnabled(true);
    refreshLook();
    return true;
}

// The result of loadTextures() is dropped on purpose of the return value here: a picture that does
// not resolve is logged, yet the button is still created.
bool PushButton::init(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureSource source) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, source);
    return true;
}

// ---- pictures -------------------------------------------------------------------------------

SpriteNode* PushButton::replacePicture(SpriteNode* old, const std::string& name, bool* ok) {
    // The old sprite goes first, even when the new name is empty or does not resolve, so the
    // caller must overwrite its pointer with the result.
    if (old != nullptr) old->removeFromParent();
    if (name.empty()) return nullptr;
    SpriteNode* sprite = m_source == TextureSource::Frame ? SpriteNode::createWithFrameName(name)
                                                          : SpriteNode::createWithFile(name);
    if (sprite == nullptr) {
        log("PushButton: picture \"%s\" does not resolve; the button goes without it", name.c_str());
        *ok = false;
        return nullptr;
    }
    // Marks the sprite as belonging to the button itself, as is done for the title label.
    sprite->setWidgetPart(true);
    addChild(sprite, kPictureZ);
    return sprite;
}

bool PushButton::loadTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureSource source) {
    // Must be stored before the pictures are made, since replacePicture() reads m_source to choose
    // between a frame name and a file.
    m_source = source;
    m_normalName = normal;
    m_pressedName = pressed;
    m_disabledName = disabled;
    // Shared by the three calls, which only ever clear it: one bad name makes the result false
    // while the other pictures still load.
    bool ok = true;
    m_normal = replacePicture(m_normal, normal, &ok);
    m_pressed = replacePicture(m_pressed, pressed, &ok);
    m_disabled = replacePicture(m_disabled, disabled, &ok);
    updateSize();
    // updateSize() recentres only when the size changed; new sprites of the same size would
    // otherwise stay at their default position.
    centreChildren();
    refreshLook();
    return ok;
}

// ---- size and title -------------------------------------------------------------------------

void PushButton::ignoreContentAdaptWithSize(bool ignore) {
    // True makes the button take the size of its normal picture; false makes it use the size given
    // to setContentSize().
    m_adapt = ignore;
    updateSize();
}

void PushButton::setContentSize(const Size& s) {
    // The size is remembered even while the button follows its picture, and takes effect once it
    // no longer does.
    m_customSize = s;
    updateSize();
}

void PushButton::setScale9Enabled(bool on) {
    if (m_scale9 == on) return;
    m_scale9 = on;
    // The pictures must be back at their own size before updateSize() runs, because it may read
    // the button's size from the normal picture.
    if (!on) {
        // Back to each picture's own size: showing its frame or texture again sets it.
        for (SpriteNode* picture : {m_normal, m_pressed, m_disabled}) {
            if (picture == nullptr) continue;
            if (picture->frame() != nullptr) {
                picture->setFrame(picture->frame());
            } else if (picture->texture() != nullptr) {
                picture->setTexture(picture->texture());
            }
        }
    }
    updateSize();
}

void PushButton::updateSize() {
    // A copy taken before the change, so the comparison at the end sees the old size.
    const Size before = contentSize();
    // The custom size also serves when scale-9 is on or there is no normal picture. With a 120 by
    // 40 picture and a custom size of 200 by 60, adapting gives 120 by 40, and turning scale-9 on
    // gives 200 by 60.
    const Size wanted =
        (m_adapt && !m_scale9 && m_normal != nullptr) ? m_normal->contentSize() : m_customSize;
    WidgetNode::setContentSize(wanted);
    fitPictures();
    if (before != wanted) centreChildren();
}

void PushButton::fitPictures() {
    if (!m_scale9) return;
    for (SpriteNode* picture : {m_normal, m_pressed, m_disabled}) {
        if (picture != nullptr) picture->setContentSize(contentSize());
    }
}

void PushButton::centreChildren() {
    const Size& s = contentSize();
    const Vec2 mid(s.width * 0.5f, s.height * 0.5f);
    for (SpriteNode* picture : {m_normal, m_pressed, m_disabled}) {
        if (picture != nullptr) picture->setPosition(mid);
    }
    centreTitle();
}

void PushButton::centreTitle() {
    if (m_title == nullptr) return;
    const Size& s = contentSize();
    m_title->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_title->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
}

// The label is made on first use and reused after that. A label put in by setTitleLabel() is
// changed in place and keeps its font.
void PushButton::setTitleText(const std::string& text) {
    if (m_title == nullptr) {
        TextItem* label = TextItem::createSystem(text, "", kTitleFontSize);
        if (label == nullptr) {
            log("PushButton: could not make the title label");
            return;
        }
        m_title = label;
        m_title->setWidgetPart(true);
        addChild(m_title, kTitleZ);
    } else {
        m_title->setString(text);
    }
    centreTitle();
}

std::string PushButton::titleText() const { return m_title ? m_title->string() : std::string(); }

bool PushButton::setTitleLabel(TextItem* label) {
    if (label != nullptr && label == m_title) {
        centreTitle();
        return true;
    }
    // Checked before the current title is touched, so a refused label leaves the button as it was.
    if (label != nullptr && label->parent() != nullptr) {
        log("PushButton: refused a title label that already has a parent");
        return false;
    }
    if (m_title != nullptr) {
        TextItem* old = m_title;
        // The member is cleared before the removal, which may destroy the label, so it does not
        // point at a dead node meanwhile.
        m_title = nullptr;
        old->removeFromParent();
    }
    // Passing null is the way to remove the title, and counts as success.
    if (label == nullptr) return true;
    m_title = label;
    m_title->setWidgetPart(true);
    addChild(m_title, kTitleZ);
    centreTitle();
    return true;
}

// ---- looks ----------------------------------------------------------------------------------

void PushButton::setPressedZoom(bool on) {
    m_zoom = on;
    if (!on) resetZoom();
}

void PushButton::zoomTo(SpriteNode* picture, float scale) {
    if (picture == nullptr) return;
    // Stops the zoom still under way, so that two of them do not pull the same scale in different
    // directions.
    picture->stopActionsByTag(kZoomActionTag);
    Action* zoom = act::scaleTo(kZoomSeconds, scale);
    zoom->setTag(kZoomActionTag);
    picture->run(zoom);
}

// Returns to full size at once, without animation; the action has to stop first or it would go on
// changing the scale.
void PushButton::resetZoom() {
    for (SpriteNode* picture : {m_normal, m_pressed, m_disabled}) {
        if (picture == nullptr) continue;
        picture->stopActionsByTag(kZoomActionTag);
        picture->setScale(1.f);
    }
}

void PushButton::onStateNormal() {
    if (m_normal != nullptr) m_normal->setVisible(true);
    if (m_pressed != nullptr) m_pressed->setVisible(false);
    if (m_disabled != nullptr) m_disabled->setVisible(false);
    if (m_zoom) {
        if (m_pressed != nullptr) {
            m_pressed->stopActionsByTag(kZoomActionTag);
            m_pressed->setScale(1.f);
        }
        // Only animate back when the picture is zoomed: a plain refresh starts no action.
        if (m_normal != nullptr && (m_normal->scaleX() != 1.f ||
                                    m_normal->runningActionCountByTag(kZoomActionTag) > 0)) {
            zoomTo(m_normal, 1.f);
        }
    }
}

void PushButton::onStatePressed() {
    // Without a pressed picture the normal one stays visible and takes the zoom.
    SpriteNode* shown = m_pressed != nullptr ? m_pressed : m_normal;
    if (m_normal != nullptr) m_normal->setVisible(m_pressed == nullptr);
    if (m_pressed != nullptr) m_pressed->setVisible(true);
    if (m_disabled != nullptr) m_disabled->setVisible(false);
    if (m_zoom) zoomTo(shown, kZoomScale);
}

void PushButton::onStateDisabled() {
    if (m_normal != nullptr) m_normal->setVisible(m_disabled == nullptr);
    if (m_pressed != nullptr) m_pressed->setVisible(false);
    if (m_disabled != nullptr) m_disabled->setVisible(true);
    // Runs whether or not zooming is on, so a button disabled in mid-press does not stay enlarged.
    resetZoom();
}

}  // namespace ui
}  // namespace platform
