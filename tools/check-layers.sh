#!/bin/sh
# Checks that every module under src/ includes only itself and the modules
# below it, and prints each include that does not keep to the order.
#   usage: tools/check-layers.sh [SOURCE_DIR]
#
# The order of layers, from the bottom; a module may include those it lists.
#
#   platform   the devices, behind narrow headers; the backends under it
#   config     the KELDORAN.CFG record that the game and the set-up share
#   input      key codes and the mouse
#   graphics   pages, pictures and console text
#   sound      the sound kit, its mixer, players and timer
#   services   what every screen uses: image sets, game state, sounds,
#              screen steps, the frame clock, the end of the program
#   gameplay   the levels and the play loop
#   editor     the level editor (its level files are gameplay's)
#   shell      start-up, intro, menu, info screens, high scores
#   setup      the set-up program, a program of its own
#
# Entry points (the SDL and browser mains, the tools, the tests) stand above everything.
#
# Inside the platform, the shared pieces (journal, keyboard, pads, pointer,
# settings, files, media, runtime) serve every backend; a backend's folder
# (sdl, headless, web, terminal, net) is its own, and no other folder under
# src/ includes its headers. From above the platform only the narrow device
# headers src/platform/*.h are included, and these public headers of
# platform folders:
#
#   platform/terminal/terminal.h   the text screen of the set-up program
cd "${1:-.}" && [ -d src ] || { echo "check-layers.sh: no src/ in ${1:-.}" >&2; exit 2; }
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src | awk '
BEGIN {
    allowed["platform"] = ""
    allowed["config"]   = "platform"
    allowed["input"]    = "platform"
    allowed["graphics"] = "platform"
    allowed["sound"]    = "platform config"
    allowed["services"] = "platform config input graphics sound"
    allowed["gameplay"] = "platform config input graphics sound services"
    allowed["editor"]   = "platform config input graphics sound services gameplay"
    allowed["shell"]    = "platform config input graphics sound services gameplay editor"
    allowed["setup"]    = "platform config input"
    backend["sdl"] = backend["headless"] = backend["web"] = backend["terminal"] = backend["net"] = 1
    public["platform/terminal/terminal.h"] = 1
    entry["src/platform/sdl/main.cpp"] = 1
    entry["src/platform/web/main.cpp"] = 1
    offences = 0
}
{
    # file:line:text, where the text may hold colons of its own
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    if (file in entry) next
    depth = split(file, parts, "/")
    module = parts[2]
    folder = module == "platform" && depth > 3 ? parts[3] : ""
    target = text; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    targetDepth = split(target, targetParts, "/")
    targetFolder = targetParts[1] == "platform" && targetDepth > 2 ? targetParts[2] : ""
    if (targetFolder != "" && targetFolder in backend && folder != targetFolder && !(target in public)) {
        why = "the headers of the " targetFolder " backend are for src/platform/" targetFolder " only"
    } else if (targetFolder != "" && module != "platform" && !(target in public)) {
        why = "above the platform only the narrow headers src/platform/*.h and the public ones of tools/check-layers.sh"
    } else if (!(module in allowed)) {
        why = "the module " module " is not in the order of layers"
    } else if (index(target, "/") == 0) {
        next  # beside the including file
    } else {
        used = targetParts[1]
        if (used == module || index(" " allowed[module] " ", " " used " ") > 0) next
        why = module " may include only " (allowed[module] == "" ? "itself" : "itself and " allowed[module])
    }
    sub(/^[[:space:]]*/, "", text)
    printf "%s:%s: %s (%s)\n", file, line, text, why
    offences++
}
END {
    if (offences > 0) {
        printf "%d include(s) against the order of layers (see tools/check-layers.sh)\n", offences
        exit 1
    }
}'
