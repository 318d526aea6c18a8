// What the player's menu shows, shared by its input (player_menu.cpp) and
// its drawing (menu_picture.cpp).
#pragma once
#include <string>
#include <vector>

struct MenuView {
    std::string title;
    std::vector<std::string> rows;   // the rows the cursor moves over
    int selected = -1;               // -1: the page has no cursor
    std::vector<std::string> lines;  // text under the rows: a refusal, the file's problems
    std::string hint;                // the keys of the page
};

// The open page; an empty title while the menu is closed.
MenuView CurrentMenuView();
// The notice shown outside the menu ("" none).
std::string CurrentNotice();

// Whether the menu draws its pointer (the mouse moved while it is open).
bool MenuPointerShown();

// The row of the open page at a pointer position in driver units (x
// 0..639, y 0..199), or -1; *right tells the right half of the row.
int MenuRowAt(int x, int y, bool* right);
