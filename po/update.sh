#!/bin/sh
# Extracts every marked text of the program into po/sonicle2.pot and merges it into each
# language's catalogue (po/LINGUAS), creating a missing one with empty translations. Run it from
# anywhere after adding or changing a text; it needs Debian's gettext.
#   texts are marked by translated("..."), N_("...") and NC_("context", "...") in the C++, and
#   by the same names in the page's JavaScript.
set -eu
po=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$po")
cd "$top"

files=$(mktemp)
trap 'rm -f "$files"' EXIT
{
    find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort
    find web/src -name '*.js' | LC_ALL=C sort
} >"$files"

xgettext --files-from="$files" --output="$po/sonicle2.pot" --from-code=UTF-8 \
    --keyword --keyword=translated --keyword=N_ --keyword=NC_:1c,2 \
    --add-comments=TRANSLATORS: --package-name=sonicle2 --add-location=file

while read -r language; do
    case $language in '' | '#'*) continue ;; esac
    catalogue="$po/$language.po"
    if [ -f "$catalogue" ]; then
        msgmerge --quiet --update --backup=none --previous "$catalogue" "$po/sonicle2.pot"
    else
        msginit --no-translator --no-wrap --locale="$language" --input="$po/sonicle2.pot" \
            --output-file="$catalogue" 2>/dev/null
        # msginit fills an English catalogue with the texts themselves: empty them all.
        msgfilter --keep-header --input="$catalogue" --output-file="$catalogue" sed -e d
        # A language becomes complete when its translator sets this to yes: the build then
        # refuses an untranslated or fuzzy entry in it.
        sed -i 's/^"Content-Transfer-Encoding: 8bit\\n"$/&\n"X-Sonicle2-Complete: no\\n"/' \
            "$catalogue"
    fi
done <"$po/LINGUAS"
