#!/bin/sh
# Rebuilds every image in resources/icons/ from the Tango icon theme (public
# domain, Debian package tango-icon-theme) and ImageMagick drawing commands.
# The images are committed, so building Tessera never needs this script; it
# exists so that anyone can see, change and reproduce how each one was made.
# resources/README.md says where each image comes from.
#
#   apt-get install -y tango-icon-theme imagemagick fonts-dejavu-core
#   resources/make-icons.sh
set -eu

IM=${IM:-convert}
TANGO=${TANGO:-/usr/share/icons/Tango}
FONT=${FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}
SERIF=${SERIF:-/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf}
OUT=$(cd "$(dirname "$0")" && pwd)/icons
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# Tango palette, so that drawn icons sit well beside the theme's own.
PAPER_EDGE='#888a85'
SCARLET='#cc0000'
SCARLET_DARK='#a40000'
SKY='#3465a4'
SKY_DARK='#204a87'
INK='#2e3436'

tango() { echo "$TANGO/$1x$1/$2.png"; }

# Writes PNG files that Qt reads as they are: 8-bit RGBA, no gamma chunk or
# timestamps that would make rebuilt files differ for no reason.
png() { "$IM" "$@" -define png:color-type=6 -define png:exclude-chunks=date,time -strip "PNG32:${OUT_FILE}"; }

# A blank page (32 x 32 canvas), the base of the cut-line tools.
page() {
    "$IM" -size 32x32 xc:none \
        -fill '#babdb6' -stroke none -draw 'rectangle 7,5 27,30' \
        -fill white -stroke "$PAPER_EDGE" -strokewidth 1 -draw 'rectangle 5.5,3.5 25.5,28.5' \
        "$1"
}
page "$WORK/page.png"

# Vertical line tool: a red cut line down the page, with guide marks beyond
# both edges, the way a cut line looks on the canvas.
OUT_FILE="$OUT/line-2.png" png "$WORK/page.png" \
    -stroke "$SCARLET" -strokewidth 2 -draw 'line 15.5,1 15.5,31' \
    -stroke none -fill "$SCARLET_DARK" \
    -draw 'polygon 11.5,0 19.5,0 15.5,4' -draw 'polygon 11.5,32 19.5,32 15.5,28'

# Horizontal line tool: the same across the page.
OUT_FILE="$OUT/line-1.png" png "$WORK/page.png" \
    -stroke "$SCARLET" -strokewidth 2 -draw 'line 1,16 31,16' \
    -stroke none -fill "$SCARLET_DARK" \
    -draw 'polygon 0,12 0,20 4,16' -draw 'polygon 32,12 32,20 28,16'

# Grid: two lines each way, cutting the page into nine pieces.
OUT_FILE="$OUT/grid.png" png "$WORK/page.png" \
    -stroke "$SCARLET" -strokewidth 1.5 \
    -draw 'line 12.5,3 12.5,29' -draw 'line 19,3 19,29' \
    -draw 'line 5,12 26,12' -draw 'line 5,20.5 26,20.5'

# Remove selected lines: a selected line (the canvas draws it dotted black)
# with Tango's red stop mark.
"$IM" "$WORK/page.png" \
    -stroke "$SCARLET" -strokewidth 1.5 -draw 'line 5,11 26,11' \
    -stroke "$INK" -strokewidth 2 -fill none -draw 'stroke-dasharray 2 2 line 14.5,3 14.5,29' \
    "$WORK/error-base.png"
OUT_FILE="$OUT/Error.png" png "$WORK/error-base.png" \
    "$(tango 16 actions/process-stop)" -geometry +16+16 -composite

# Clear: Tango's broom sweeping the lines off a page.
"$IM" "$WORK/page.png" \
    -stroke "$SCARLET" -strokewidth 1.5 \
    -draw 'line 12.5,3 12.5,29' -draw 'line 5,13 26,13' \
    "$(tango 22 actions/edit-clear)" -geometry +10+10 -composite \
    PNG32:"$WORK/clear32.png"
"$IM" "$WORK/clear32.png" -resize 24x24 PNG32:"$WORK/clear24.png"
"$IM" "$(tango 16 actions/edit-clear)" "$WORK/clear24.png" "$WORK/clear32.png" "$OUT/document_delete.ico"

# Program icon: Tango's scissors cutting along a dashed line on a page.
"$IM" -size 32x32 xc:none \
    -fill '#babdb6' -stroke none -draw 'rectangle 3,3 25,31' \
    -fill white -stroke "$PAPER_EDGE" -strokewidth 1 -draw 'rectangle 1.5,1.5 23.5,29.5' \
    -stroke '#babdb6' -draw 'line 5,7 20,7' -draw 'line 5,10 20,10' -draw 'line 5,13 14,13' \
    -stroke "$SCARLET" -strokewidth 1.5 -fill none -draw 'stroke-dasharray 3 2 line 1,18.5 31,18.5' \
    "$(tango 22 actions/edit-cut)" -gravity northwest -geometry +11+10 -composite \
    PNG32:"$WORK/cut32.png"
"$IM" "$WORK/cut32.png" -resize 24x24 PNG32:"$WORK/cut24.png"
"$IM" "$WORK/cut32.png" -resize 48x48 PNG32:"$WORK/cut48.png"
"$IM" "$(tango 16 actions/edit-cut)" "$WORK/cut24.png" "$WORK/cut32.png" "$WORK/cut48.png" "$OUT/cut.ico"

# The About dialog's window icon is the program's own icon.
OUT_FILE="$OUT/about_icon.png" png "$WORK/cut32.png"

# Zoom: Tango's magnifier with a plus (enlarge) or a minus (reduce) in the lens.
lens_mark() { # size, stroke width, lines to draw, output
    "$IM" "$(tango "$1" actions/system-search)" -stroke "$SKY_DARK" -strokewidth "$2" -draw "$3" PNG32:"$4"
}
MINUS16='line 3.5,6 9.5,6'
MINUS32='line 8.3,11.7 18.3,11.7'
lens_mark 16 1.5 "$MINUS16 line 6.5,3 6.5,9" "$WORK/zoomin16.png"
lens_mark 32 2.5 "$MINUS32 line 13.3,6.7 13.3,16.7" "$WORK/zoomin32.png"
lens_mark 16 1.5 "$MINUS16" "$WORK/zoomout16.png"
lens_mark 32 2.5 "$MINUS32" "$WORK/zoomout32.png"
"$IM" "$WORK/zoomin16.png" "$WORK/zoomin32.png" "$OUT/zoom_in.ico"
"$IM" "$WORK/zoomout16.png" "$WORK/zoomout32.png" "$OUT/zoom_out.ico"

# Apply the typed position: Tango's forward arrow.
"$IM" "$(tango 16 actions/go-next)" "$(tango 24 actions/go-next)" "$(tango 32 actions/go-next)" "$OUT/right.ico"

# Open from the menu: Tango's open folder turned yellow, with a PDF page in it.
for size in 16 32; do
    half=$((size / 2))
    "$IM" "$(tango "$size" status/folder-open)" -modulate 100,200,10 \
        \( "$(tango 16 mimetypes/gnome-mime-application-pdf)" -resize "${half}x${half}" \) \
        -gravity southeast -geometry +0+0 -composite PNG32:"$WORK/folder$size.png"
done
"$IM" "$WORK/folder16.png" "$WORK/folder32.png" "$OUT/folder_image_yellow.ico"

# Icons taken from Tango as they are.
OUT_FILE="$OUT/folder_blue_open.png" png "$(tango 32 actions/document-open)"
OUT_FILE="$OUT/forware.png" png "$(tango 32 actions/edit-undo)"
# Redo is undo's arrow turned round, so the two buttons read as a pair.
OUT_FILE="$OUT/redo.png" png "$(tango 32 actions/edit-undo)" -flop
OUT_FILE="$OUT/up.png" png "$(tango 32 actions/go-up)"
OUT_FILE="$OUT/downa.png" png "$(tango 32 actions/go-down)"
OUT_FILE="$OUT/save.png" png "$(tango 32 actions/document-save)"

# About: a blue "i" disc in Tango's colours.
OUT_FILE="$OUT/about.png" png -size 32x32 xc:none \
    -fill "$SKY" -stroke "$SKY_DARK" -strokewidth 1 -draw 'circle 16,16 16,2' \
    -fill '#729fcf' -stroke none -draw 'ellipse 16,10 9,5 0,360' \
    -font "$SERIF" -pointsize 20 -fill white -gravity center -annotate +0+1 'i'

# Deleted piece mark: a red "no" sign whose white fill is half transparent, so
# the hatching of the deleted piece shows through.
OUT_FILE="$OUT/deletered.png" png -size 32x32 xc:none \
    -fill 'rgba(255,255,255,0.7)' -stroke "$SCARLET" -strokewidth 3.5 -draw 'circle 16,16 16,3' \
    -draw 'line 7,7 25,25'

# Hint shown on the page when a drawing tool is first chosen: a pointer
# clicking, and the words.
OUT_FILE="$OUT/click.png" png -size 108x32 xc:none \
    -fill 'rgba(255,251,208,0.92)' -stroke '#c4a000' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 107.5,31.5 6,6' \
    -fill white -stroke black -strokewidth 1 \
    -draw 'polygon 12,8 12,26 16,22 19,29 22,28 19,21 24.5,21' \
    -stroke "$SCARLET" -strokewidth 1.5 -draw 'line 6.5,4.5 9,7' -draw 'line 5,11 8.5,11' -draw 'line 12,3 12,5.5' \
    -stroke none -fill "$INK" -font "$FONT" -pointsize 11 -gravity west -annotate +29+0 'Click to add'

# Busy bar shown while a dropped document loads: blue stripes moving right,
# 200 x 20, twelve frames at 60 ms.
stripes=""
for x in 0 20 40 60 80 100 120 140 160 180 200 220; do
    stripes="$stripes polygon $x,0 $((x + 10)),0 $((x + 20)),20 $((x + 10)),20"
done
"$IM" -size 240x20 xc:'#729fcf' -fill "$SKY" -stroke none -draw "$stripes" "$WORK/stripes.png"
frames=""
for i in 0 1 2 3 4 5 6 7 8 9; do
    shift_px=$((18 - i * 2))
    "$IM" "$WORK/stripes.png" -crop "200x20+${shift_px}+0" +repage \
        \( -size 200x20 gradient:'rgba(255,255,255,0.45)-rgba(255,255,255,0)' \) -composite \
        -fill none -stroke "$SKY_DARK" -strokewidth 1 -draw 'rectangle 0.5,0.5 199.5,19.5' \
        "$WORK/frame$i.png"
    frames="$frames $WORK/frame$i.png"
done
# shellcheck disable=SC2086
"$IM" -delay 6 -loop 0 $frames "$OUT/progress_bar.gif"

# About dialog background: a quiet light grey gradient.
OUT_FILE="$OUT/graybackgr.png" png -size 320x137 gradient:'#fbfbfa-#d9dcd6'

# The application icon of the desktop entry, in the hicolor theme's sizes:
# drawn at 256 px with the shapes of desktop/com.example.Tessera.svg (the
# scalable size), the smaller sizes scaled down from it.
APP_ICONS=$(cd "$(dirname "$0")" && pwd)/desktop/hicolor
mkdir -p "$APP_ICONS/256x256/apps"
OUT_FILE="$APP_ICONS/256x256/apps/com.example.Tessera.png" png -size 256x256 xc:none \
    -fill '#babdb6' -stroke none -draw 'roundrectangle 46,22 222,246 10,10' \
    -fill white -stroke "$PAPER_EDGE" -strokewidth 6 -draw 'roundrectangle 38,14 214,238 10,10' \
    -stroke "$PAPER_EDGE" -strokewidth 10 \
    -draw 'stroke-linecap round line 62,56 110,56 line 62,84 110,84 line 62,112 104,112 line 62,140 110,140 line 62,168 96,168' \
    -draw 'stroke-linecap round line 142,56 190,56 line 142,84 190,84 line 142,112 184,112 line 142,140 190,140 line 142,168 176,168' \
    -stroke "$SCARLET" -strokewidth 10 -draw 'stroke-dasharray 22 12 line 126,4 126,252'
for size in 16 32 48 64 128; do
    mkdir -p "$APP_ICONS/${size}x${size}/apps"
    OUT_FILE="$APP_ICONS/${size}x${size}/apps/com.example.Tessera.png" \
        png "$APP_ICONS/256x256/apps/com.example.Tessera.png" -resize "${size}x${size}"
done
