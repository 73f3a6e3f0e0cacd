// The pairs of buttons the two option fold-outs make (see OptionFan.h).
#include "hud/OptionFan.h"

#include <string>

#include "platform/node.h"
#include "platform/ui_button.h"

namespace option_fan {

// Pairs are made in order, on before off. A failure returns at once and undoes nothing: if off[1]
// cannot be made, on[0], off[0] and on[1] stay filled and remain children of the owner, and the
// later slots keep what the caller put there.
bool MakePairs(platform::Node& owner, const platform::Vec2& middle, const PairLook* pairs, int count,
               bool withPictures, platform::ui::PushButton** on, platform::ui::PushButton** off,
               const TouchHandler& handler) {
    for (int i = 0; i < count; ++i) {
        platform::ui::PushButton** slots[] = {&on[i], &off[i]};
        const char* images[] = {pairs[i].onImage, pairs[i].offImage};
        for (int k = 0; k < 2; ++k) {
            // With pictures on, both names of a pair must be non-null, because a std::string is
            // built from each.
            const std::string image = withPictures ? images[k] : "";
            platform::ui::PushButton* b =
                platform::ui::PushButton::create(image, image, image, platform::ui::TextureSource::Frame);
            if (!b) return false;
            b->setVisible(false);
            b->addTouchEventListener(handler);
            b->setPressedZoom(true);
            b->setPosition(middle);
            owner.addChild(b);
            *slots[k] = b;
        }
    }
    return true;
}

}  // namespace option_fan
