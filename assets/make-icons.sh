#!/bin/sh
# Redraws the two 32x32 icons with ImageMagick: a four-by-four board of raised tiles with the
# bottom-right place empty. The window icon uses a 256-colour palette; the program icon,
# which docks and launchers show, is drawn in the 16 classic colours. Both are written as XPM,
# a palette format Qt reads itself, with no image-format plugin and no PNG library.
set -eu
cd "$(dirname "$0")"

tiles() { # $1 face, $2 light edge, $3 dark edge
    draw=""
    for row in 0 1 2 3; do
        for column in 0 1 2 3; do
            [ "$row$column" = 33 ] && continue
            x=$((column * 8)); y=$((row * 8))
            draw="$draw fill $3 rectangle $x,$y $((x + 7)),$((y + 7))"
            draw="$draw fill $2 rectangle $x,$y $((x + 6)),$((y + 6))"
            draw="$draw fill $1 rectangle $((x + 1)),$((y + 1)) $((x + 6)),$((y + 6))"
        done
    done
    echo "$draw"
}

convert -size 32x32 xc:'#808080' -draw "$(tiles '#3A6EA5' '#A6CAF0' '#0A246A')" \
    -fill '#F0C000' -draw 'rectangle 3,3 4,4' \
    -colors 256 XPM:window-icon.xpm
convert -size 32x32 xc:'#808080' -draw "$(tiles '#000080' '#FFFFFF' '#000000')" \
    -fill '#FFFF00' -draw 'rectangle 3,3 4,4' \
    -colors 16 XPM:program-icon.xpm
# The same two as Windows icons, in the palettes Windows shows them in: 16 colours for the
# program file's icon, 256 for the window's.
/usr/bin/python3 xpm-to-ico.py program-icon.xpm program-icon.ico 4
/usr/bin/python3 xpm-to-ico.py window-icon.xpm window-icon.ico 8
