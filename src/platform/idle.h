// The one idle step that every pass of every wait loop of the game takes.
// SDL: pump events, present the screen when it changed, sleep about 1 ms.
// Headless: advance the virtual clock, deliver timer ticks, scripted input and
// audio that fall due.
#pragma once

void PlatformIdle();
