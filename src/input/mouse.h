// The mouse and the game's arrow pointer, with the driver's visibility
// counting: the pointer shows exactly while the level is 0.
#pragma once
#include <cstdint>

extern const uint16_t PointerShape[32];

void InitMouse();
void ShowPointer();
void HidePointer();
uint16_t MouseX();             // 0..639, two units per pixel column
uint16_t MouseY();             // 0..199
bool ButtonsUp(uint8_t mask);  // none of the buttons in mask is pressed
int PointerVisibility();       // the visibility level (0 = shown)
