// The main menu.
#pragma once

// ActOn returns 0 for no choice, so values start at 1.
enum MenuChoice { ChoicePlay = 1, ChoiceQuit = 2, ChoiceEditor = 3, ChoiceAbout = 4, ChoiceInstructions = 5 };

int MainMenu();
void ShowPlayerCount();
void MenuFadeOut();
