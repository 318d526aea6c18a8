// The six weapons.
#include "gameplay/shots.h"

// Indexed directly by kind, so the empty row 0 must stay to keep kinds 1..6 on their own rows.
const WeaponRule WeaponRules[7] = {
    {},
    {8, "G1.AFS", "H1.AFS", 5, 10, 0, true, false},
    {7, "G2.AFS", "H1.AFS", 10, 20, 20, true, true},
    {6, "G3.AFS", "H1.AFS", 20, 40, 40, true, true},
    {7, "G4.AFS", "M5.AFS", 0, 25, 25, false, false},
    {5, "G5.AFS", "H2.AFS", 45, 70, 70, true, true},
    {4, "G6.AFS", "H3.AFS", 100, 160, 160, false, true},
};
