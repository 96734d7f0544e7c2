#!/usr/bin/env bash
# Every option the program's --help names is in the manual page, and no option is there that
# the program no longer has.   check_man_page.sh PROGRAM MAN_PAGE
set -euo pipefail
program=$1
page=$2
help_opts=$("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
page_opts=$(grep -o -- '\\-\\-[a-z][a-z\\-]*' "$page" | sed 's/\\-/-/g' | sort -u)
missing=$(comm -23 <(echo "$help_opts") <(echo "$page_opts"))
extra=$(comm -13 <(echo "$help_opts") <(echo "$page_opts"))
[ -z "$missing" ] || { echo "not in the manual page: $missing"; exit 1; }
[ -z "$extra" ] || { echo "in the manual page but not in --help: $extra"; exit 1; }
echo "the manual page lists all $(echo "$help_opts" | wc -l) options"
