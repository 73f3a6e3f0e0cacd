#pragma once
// All UI widgets: the widget base, panels, push buttons and lists.
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_panel.h"
#include "platform/ui_widget.h"
