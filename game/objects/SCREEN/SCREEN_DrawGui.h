// The sections of SCREEN's GUI pass, in the files that draw them; each runs with the controller as
// self and shares the pass's values.
#pragma once

#include "game/scripts/Hud.h"

namespace game {

// Rows 2 to 4: aim markers, the horde wave panel, the boss-rush timer.
void Gui_WorldMarkers(GuiPass& pass);
// Rows 10 to 12, on the back surface: the apartment diagram's projection, enemy health, speech bubbles.
void Gui_WorldHolograms(GuiPass& pass);
// Rows 13 and 14, on the back surface: the players' notice timers and the first player's notice.
void Gui_Notices();
// Rows 16 and 17: the inventory's counters, map surface, background and pages, then the warp prompt.
void Gui_Inventory(GuiPass& pass);
void Gui_LoadoutPage(GuiPass& pass);
void Gui_MapPage(GuiPass& pass);
void Gui_MapControls(GuiPass& pass);
void Gui_PageTabs(GuiPass& pass);
void Gui_WarpPrompt(GuiPass& pass);
// Rows 5 to 8: low-health and almost-dead tints, the screen flash, the letterbox bars.
void Gui_Tints(GuiPass& pass);
// Rows 21 to 23: damage tint, tutorial text or score board, the death sequence, fades, saving icon,
// the border editor and the touch highlight timers.
void Gui_Closing(GuiPass& pass);

} // namespace game
