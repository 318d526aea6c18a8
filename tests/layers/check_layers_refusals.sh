#!/bin/sh
# The layer check on one include at a time: FILE INCLUDE and what it says
# ("ok" when it lets the include through).
#   usage: check_layers_refusals.sh SOURCE_DIR WORK_DIR
set -u
source_dir=$1 work=$2
failures=0
check() {
    rm -rf "$work" && mkdir -p "$work/$(dirname "$1")" && echo "#include \"$2\"" >"$work/$1"
    said=$(sh "$source_dir/tools/check-layers.sh" "$work" 2>&1 | head -n 1)
    case "$3" in
    ok) [ -z "$said" ] && return ;;
    *) case "$said" in *"$3"*) return ;; esac ;;
    esac
    echo "$1 including $2: expected '$3', got '$said'"
    failures=$((failures + 1))
}
check src/shell/menu.cpp platform/keyboard.h ok
check src/setup/text_screen.h platform/terminal/terminal.h ok
check src/platform/journal/journal.cpp platform/files/files.h ok
check src/platform/sdl/display.cpp platform/sdl/internal.h ok
check src/platform/sdl/idle.cpp platform/runtime/real_time_wait.h ok
check src/shell/menu.cpp platform/settings/settings.h "above the platform only the narrow headers"
check src/gameplay/play.cpp platform/sdl/internal.h "the headers of the sdl backend are for src/platform/sdl only"
check src/platform/journal/journal.cpp platform/headless/headless.h "the headers of the headless backend"
check src/platform/web/idle.cpp platform/sdl/internal.h "the headers of the sdl backend"
check src/setup/main2.cpp platform/terminal/terminal_cells.h "the headers of the terminal backend"
check src/platform/files/files.cpp platform/net/net_play.h "the headers of the net backend"
exit $((failures > 0))
