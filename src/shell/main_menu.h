// The main menu: its screen, and the activity behind each key.
#pragma once

void DRAW_MAIN_MENU();
// Runs the activity of `key`; a key without one runs nothing.
void RUN_ACTIVITY(char key);

// The title tune: started once after the title, stopped after every menu key.
void START_TITLE_MUSIC();
void STOP_TITLE_MUSIC();
