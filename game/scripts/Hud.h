// The standard heads-up display the GUI pass draws for every player: show timers and counters, the
// anchor and alphas, and the elements (touch buttons, stamina, health, weapon cards, kits and
// special charges, battery). The functions run inside the pass's `with` over the players, the
// player as self and the controller as other.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(Char_CloseHUD)
QXS_DECLARE_SCRIPT(AreMenusClosed)

// The values of one GUI pass that its sections share.
struct GuiPass {
    bool tactile = false;          // touch controls are the control mode (taken once at the start)
    Value chooserTouchMenu = 0;    // an outfit chooser's menu is open under touch controls
    Value warpButtonShown = 0;
    Value letterbox = 0;           // the letterbox section drew or sized its bars
    Value diagram = 0;             // an apartment diagram is projected or switched on
    Value bubble = 0;              // an NPC placed a continue indicator
    Value guiScale = 1;            // guiRatio of the game surface, copied at the inventory section
    Value cancelSelectT = 0;       // hologram time of the cancel/select prompt
    // The inventory's pages: the time their content is timed from, and the map page's geometry.
    Value pageT = 0;
    Value mapCentreX = 0, mapCentreY = 0, mapSurfaceX = 0, mapSurfaceY = 0, mapScrollX = 0, mapScrollY = 0;
    Value mapPageAlpha = 0, mapPulse = 0, mapPulseColour = 16777215, mapPlayerPos;
    // Per player, set by the visibility steps for the elements.
    Value inventoryShowsHUD = 0;
    Value menuHidesHUD = 0;
    Value hudShown = 1;
    Value hudX = 0, hudY = 0, hudJitter = 0.5;
    Value hudFullAlpha = 2, hudBarAlpha = 0.64, hudEmptyAlpha = 0.32, hudButtonAlpha = 0.5, hudIconAlpha = 0.75;
};

// The cancel/select prompt of the outfit choosers and the apartment diagram, before the players.
void Hud_ChooserPrompt(GuiPass& pass);
// The whole standard HUD of the player that is self.
void Hud_Player(GuiPass& pass);

// The parts of Hud_Player, in its order.
void Hud_Visibility(GuiPass& pass);
void Hud_TouchButtons(GuiPass& pass);
void Hud_Stamina(GuiPass& pass);
void Hud_Health(GuiPass& pass);
void Hud_Weapon(GuiPass& pass);
void Hud_Kits(GuiPass& pass);
void Hud_Special(GuiPass& pass);
void Hud_Battery(GuiPass& pass);

// The fading rule every element follows: the timer runs down by the step, the counter follows it.
void Hud_Fade(const GameVar& timer, const GameVar& counter, const Value& step);

} // namespace game
