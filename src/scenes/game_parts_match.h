#pragma once
// Panels of the game scene around the match: the score card, the game-over dialog, the last-trick
// viewer, the continue dialog and the exit confirmation. Each starts closed, at scale 0.
#include "platform/core/scene.h"

class PopulateGrid;
class GameOver;
class LastHand;
class ContinueGame;
class ExitConfirmation;

// "scoreCard": headings, the grid of deal rows and totals, the position line and a close button.
PopulateGrid& build_score_card(plat::Scene& s);
// "gameOverDialog": title, detail, the cup / loss / other-seat pictures and an OK button.
GameOver& build_game_over(plat::Scene& s);
// "lastHandPanel": the four cards of the last trick at their seats' places and a back button.
LastHand& build_last_hand(plat::Scene& s);
// "continueGameDialog": resume the saved match or start a new one.
ContinueGame& build_continue_dialog(plat::Scene& s);
// "ExitConfMsgBox": leave the table or stay.
ExitConfirmation& build_exit_confirmation(plat::Scene& s);
