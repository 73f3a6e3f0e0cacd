#pragma once
// The ceiling system's home widgets: the side plate (HUD id 42), its icon (43) and its ring gauge
// (44), made by their image factories and built by the HUD's construction.
//
// Invariants:
// - The plate and the icon act like every other side plate and icon: a touch that ends runs the
//   common touch guard, is refused while any popup is open or a popup action runs, and otherwise
//   opens the ceiling popup (36); the other touch phases do nothing. Each installs its own tap as
//   its touch handler whenever it enters the scene.
// - The plate and the icon share their pressed look both ways, looked up by HUD id in the
//   registry; nothing is shared while there is no HUD or the partner is not registered.
// - The icon always has something to show (SetInfo answers true) and never changes its picture.
// - The ring is a radial bar of "home_sub_icon_gage01.png" around its midpoint (0.5, 0.5), turned
//   by 180 degrees; nothing sets its percentage, so it stays empty. Its fill operation is the
//   propeller event's own (it reads the propeller topic and may open popup 28); nothing calls it.
// - None of the three holds state of its own, and none refreshes anything per frame.
#include "hud/HudTypes.h"
#include "hud/UISideButtons.h"
#include "hud/UISideGauges.h"
#include "ui/UIManager.h"

// The side plate: a tap opens popup 36; it shares its pressed look with the icon.
class UICeilingSystemButton : public UISideButtonOf<POPUP_CEILING, UI_TYPE_CEILING_SYSTEM_ICON_BTN> {
    UIBASEBTN_WIDGET(UICeilingSystemButton)
};

// The icon on the plate: a tap opens popup 36; it shares its pressed look with the plate.
class UICeilingSystemIconButton : public UISideButtonOf<POPUP_CEILING, UI_TYPE_CEILING_SYSTEM_BTN> {
    UIBASEBTN_WIDGET(UICeilingSystemIconButton)

    // The icon is shown at every show of the side group: true.
    bool SetInfo() override;
};

// The ring around the icon: a tap only runs the common guard; the ring stays empty.
class UICeilingSystemGauge : public UIPropellerGauge {
    UIBASEBTN_WIDGET(UICeilingSystemGauge)
};
