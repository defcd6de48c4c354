// The program's main block: start-up, delay calibration, PGM, shutdown.
#pragma once

void MAIN_BLOCK();
