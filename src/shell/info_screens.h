// The about screen and the instruction pages.
#pragma once

void AboutScreen();
void InstructionPages();
void SlideInPicture();
