#!/bin/bash
# Run by check-package.sh as a player (no root) in a tree with the package
# installed: the menu in the window under Xvfb, a scripted game whose high
# scores land in the player's folder, an editor save that lands there too and
# is played from there.
set -euo pipefail
shared=/usr/share/games/keldoran
own=$HOME/.local/share/keldoran
check=$HOME/check
mkdir -p "$check"
cd "$check"
fail() { echo "play-installed: $1" >&2; exit 1; }
headless() { # DIR SCRIPT: the runner in DIR on a fixed clock
  /opt/check/keldoran-headless --dir "$1" --script "$2" --clock 12:00:00.00 --max-seconds 300 >>headless.log 2>&1
}

# The window: past the intro into the menu, captured, and its buttons and
# prompt (the logo's colours cycle) compared with the headless runner's menu
# of the same data; the window shows each pixel twice across, 2.4 times down.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 60); do [ -s display ] && break; sleep 0.5; done
[ -s display ] || fail "Xvfb did not start"
export DISPLAY=":$(cat display)"
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software keldoran >window.log 2>&1 &
game=$!
window=$(xdotool search --sync --name Keldoran | head -n 1)
sleep 2
xdotool key Escape
sleep 8
import -window "$window" -depth 8 window.png
kill -TERM $game
wait $game || true
printf 'wait 2\nkey Esc\nwait 8\nscreenshot menu.png\n' >menu.script
headless "$shared" menu.script || true
[ -s menu.png ] || fail "the runner made no menu screenshot"
buttons='320x82+0+118'
convert window.png -sample '320x200!' -crop "$buttons" +repage window-buttons.png
convert menu.png -crop "$buttons" +repage menu-buttons.png
differing=$(compare -metric AE menu-buttons.png window-buttons.png null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the window does not show the menu ($differing pixels of its buttons differ)"
echo "the window shows the menu"
[ -s "$HOME/.config/keldoran/KELDORAN.CFG" ] && fail "the game wrote a configuration of its own"

# A scripted game of two players: the high scores go into the player's folder.
printf 'wait 9\nkey s\nwait 2\nkey 1\nwait 2\nkey q\nkey o\nwait 1\nkey d\nkey l\nwait 1.5\nkey Esc\nwait 0.5\nkey y\nwait 6\nkey Space\nwait 2\nkey x\nwait 3\n' >game.script
headless "$shared" game.script || fail "the scripted game failed (headless.log)"
[ -s "$own/KELDORAN.HSC" ] || fail "no high-score table in $own"
[ -e "$shared/KELDORAN.HSC" ] && fail "a high-score table in the shared data"
echo "the scripted game's high scores are in $own"

# The editor: level 2 of episode 1 loaded and saved as its level 1.
editor='wait 1\nkey Esc\nwait 4\nkey e\nwait 3\n'
editor+='wait 0.3\nclick 560 184\nwait 0.3\nkey 1\ntype 2\nkey Enter\nwait 2\n'
editor+='wait 0.3\nclick 560 192\nwait 0.3\nkey 1\ntype 1\nkey Enter\nwait 2\n'
editor+='wait 0.5\nclick 600 190\nwait 0.5\nkey y\nwait 4\nkey x\nwait 3\n'
printf "$editor" >editor.script
headless "$shared" editor.script || fail "the editor run failed (headless.log)"
[ -s "$own/level1.dat" ] || fail "the editor's save is not in $own"
cmp -s "$own/level1.dat" "$shared/level1.dat" && fail "the editor's save equals the shared level file"
echo "the editor saved level1.dat into $own"

# Played from there: the first level of episode 1 looks as in a copy that
# holds the player's file, not as in one that holds the shared file.
printf 'wait 9\nkey s\nwait 2\nkey 1\nwait 2\nkey q\nkey o\nwait 2\nscreenshot %s\nkey Esc\nwait 0.5\nkey y\nwait 6\nkey Space\nwait 2\nkey x\nwait 3\n' \
  "$check/installed.png" >play.script
headless "$shared" play.script || fail "the play run failed (headless.log)"
for copy in players shared; do
  cp -r "$shared" "$check/$copy"
  chmod -R u+w "$check/$copy"
  rm -f "$check/$copy/KELDORAN.HSC"
done
cp "$own/level1.dat" "$check/players/level1.dat"
for copy in players shared; do
  sed "s|$check/installed.png|$check/$copy.png|" play.script >"$copy.script"
  headless "$check/$copy" "$copy.script" || fail "the play run in the $copy copy failed (headless.log)"
done
cmp -s installed.png players.png || fail "the installed game did not play the player's level"
cmp -s installed.png shared.png && fail "the player's level and the shared one look alike"
echo "the installed game plays the player's level1.dat"
