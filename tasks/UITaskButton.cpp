// The image factories of UITaskButton.h's widgets.
#include "tasks/UITaskButton.h"

UIBASEBTN_WIDGET_FACTORY(UITaskButton)

void UITaskButton::RunTaskBtnBounceAction() {}
