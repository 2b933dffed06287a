#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a temporary prefix and
# uses it as a new user would, from a folder of its own with a home of its own.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${editor:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/tessera bin/tessera-cut bin/rendora bin/pgraster.dll bin/convrelay \
    share/tessera/docs/guide.html share/man/man1/tessera-cut.1 \
    share/icons/hicolor/scalable/apps/com.example.Tessera.svg \
    share/icons/hicolor/48x48/apps/com.example.Tessera.png; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
desktop-file-validate "$prefix/share/applications/com.example.Tessera.desktop"
grep -qx 'MimeType=application/pdf;' "$prefix/share/applications/com.example.Tessera.desktop" ||
    fail "the desktop entry does not offer Tessera for PDFs"
appstreamcli validate --no-net "$prefix/share/metainfo/com.example.Tessera.metainfo.xml" >/dev/null

# A page with a word on each half, written by hand; qpdf gives it a sound
# cross-reference table.
mkdir -p "$work/documents" "$work/elsewhere"
stream='BT /F1 24 Tf 100 400 Td (leftword) Tj 300 0 Td (rightword) Tj ET'
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
/Resources << /Font << /F1 5 0 R >> >> >> endobj
4 0 obj << /Length %d >> stream\n%s\nendstream endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
trailer << /Root 1 0 R >>\n%%%%EOF\n' "${#stream}" "$stream" >"$work/raw.pdf"
qpdf "$work/raw.pdf" "$work/documents/spread.pdf" || [ $? -eq 3 ]

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
cd "$work/elsewhere"

# tessera-cut, found on no PATH but the prefix's.
PATH=$prefix/bin:/usr/bin:/bin tessera-cut ../documents/spread.pdf halves.pdf --vertical 50
[ "$(pdfinfo halves.pdf | awk '/^Pages:/ {print $2}')" = 2 ] || fail "tessera-cut did not write two pages"
pdftotext -f 1 -l 1 halves.pdf - | grep -q leftword || fail "page 1 is not the left half"
pdftotext -f 1 -l 1 halves.pdf - | grep -q rightword && fail "page 1 holds the right half"
pdftotext -f 2 -l 2 halves.pdf - | grep -q rightword || fail "page 2 is not the right half"

# The editor, started as "Open With" starts it: it renders the file with the
# converter installed beside it, keeps its settings in the configuration
# folder and leaves nothing in the folder it was started from.
"$prefix/bin/tessera" "$work/documents/spread.pdf" &
editor=$!
# The editor renders into a workspace of its own below the cache folder.
for _ in $(seq 300); do
    pages=$(echo "$XDG_CACHE_HOME"/Quillon/Tessera/editor-*/QuillonCut)
    [ -e "$pages/text.xml" ] && break
    sleep 0.1
done
kill "$editor"
wait "$editor" 2>/dev/null || true
[ -e "$pages/text_pg_0001.png" ] || fail "the installed editor did not render the document it was given"
grep -q leftword "$pages/text_pg_0001.htm" || fail "the page text is missing"
grep -q "input=$work/documents" "$XDG_CONFIG_HOME/Quillon/setting.ini" || fail "no setting.ini in ~/.config/Quillon"
[ -z "$(ls -A "$work/elsewhere" | grep -v '^halves.pdf$')" ] || fail "files left where the editor started: $(ls -A)"
echo "installed programs work from $work/elsewhere"
