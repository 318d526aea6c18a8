#!/bin/sh
# Writes the default KELDORAN.CFG, the one place that holds its bytes: a
# Sound Blaster 16 (card type 4) at 220h, IRQ 5, DMA 1, 44100 Hz, no slowdown.
# Usage: tools/default-config.sh FILE [CARD_TYPE]   (CARD_TYPE 0..5, 0: no sound)
card=${2:-4}
case $card in
  [0-5]) ;;
  *) echo "default-config.sh: card type 0..5, not $card" >&2; exit 2 ;;
esac
printf "\\00$card\\040\\002\\005\\001\\104\\254\\000\\000" > "$1"
