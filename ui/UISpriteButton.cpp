// The plain picture button: the base's making and life cycle, no update, no touch guard.
#include "ui/UISpriteButton.h"

UIBASEBTN_WIDGET_FACTORY(UISpriteButton)

void UISpriteButton::Update() {}

bool UISpriteButton::touchEvent(platform::Node*, platform::ui::TouchEventType) { return true; }
