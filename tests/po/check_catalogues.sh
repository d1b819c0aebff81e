#!/bin/sh
# Checks the catalogues of a po folder (the languages of its LINGUAS): msgfmt -c and its format
# checks on each (a broken or unknown {placeholder} fails), and no untranslated or fuzzy entry in
# a catalogue whose header says "X-Sonicle2-Complete: yes". One line per fault; exit status 1 if
# there is any.
#   check_catalogues.sh <po folder>
set -eu
po=$1
status=0
languages=$(grep -E '^[a-zA-Z_]+$' "$po/LINGUAS")
for language in $languages; do
    catalogue="$po/$language.po"
    if ! msgfmt --check --check-format --output-file=/dev/null "$catalogue"; then
        echo "$catalogue: msgfmt refuses it"
        status=1
        continue
    fi
    if grep -q '^"X-Sonicle2-Complete: *yes\\n"$' "$catalogue"; then
        untranslated=$(msgattrib --untranslated --no-obsolete "$catalogue" | grep -c '^msgid ' || true)
        fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$catalogue" | grep -c '^msgid ' || true)
        # Each count includes the header, when there is any entry at all.
        [ "$untranslated" -gt 0 ] && untranslated=$((untranslated - 1))
        [ "$fuzzy" -gt 0 ] && fuzzy=$((fuzzy - 1))
        if [ "$untranslated" -ne 0 ] || [ "$fuzzy" -ne 0 ]; then
            echo "$catalogue: complete, but $untranslated untranslated and $fuzzy fuzzy"
            status=1
        fi
    fi
done
exit $status
