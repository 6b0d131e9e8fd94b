#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sample runs of tavolix-sim in the README print what the program prints:
# every "$ …" line of a fenced block is run (with its
# "\" continuation lines and pipes) and its output compared with the lines
# that follow it in the block, except the "Time:" line, which differs from
# run to run.
# Usage: readme_test.sh README TAVOLIX_SIM MAKE_EVENING PERMANENCE_DIR
set -u
readme=$1 sim=$2 make_evening=$3 permanences=$4
. "$(dirname "$0")/sim_test_lib.sh"

if ! [ -f "$permanences/wiesbaden_t1.txt" ]; then
  echo "SKIPPED: the real permanences are not in $permanences"
  exit 77
fi

# The samples run as in the README: from a folder beside shared/, with the
# build in build/.
mkdir -p "$work/checkout/build/sim" "$work/home" "$work/config"
ln -s "$(cd "$permanences/.." && pwd)" "$work/shared"
ln -s "$sim" "$work/checkout/build/sim/tavolix-sim"
export HOME="$work/home" XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/config" TZ=UTC0 LC_ALL=C.UTF-8

# The evenings the README lists: one ended, then one whose program died
# after the start balance was set to 1500 before its eighth coup.
journal="$XDG_DATA_HOME/tavolix"
"$make_evening" "$journal" 1000 1765821600000 1765832400000 \
  12 13 16 18 0 12 14 5 7 31 22 8 30 1 17 25 26 >/dev/null
"$make_evening" "$journal" 1000 1765908000000 - 12 13 16 18 0 12 14 S=1500 5 >/dev/null

# The samples: a command (its "$ " stripped, continuation lines joined) and
# the output under it, up to the next command or the end of the block.
samples=$(awk '
  /^```/ { inblock = !inblock; if (!inblock && cmd != "") { print "@@CMD " cmd; printf "%s", out; print "@@END" } cmd = ""; out = ""; cont = 0; next }
  !inblock { next }
  cont { line = $0; cont = sub(/\\$/, "", line); cmd = cmd " " line; next }
  /^\$ / {
    if (cmd != "") { print "@@CMD " cmd; printf "%s", out; print "@@END" }
    line = substr($0, 3); cont = sub(/\\$/, "", line); cmd = line; out = ""; next }
  cmd != "" { out = out $0 "\n" }
' "$readme")

count=0
command="" expected=""
while IFS= read -r line; do
  case "$line" in
    "@@CMD "*) command=${line#@@CMD } expected="" ;;
    "@@END")
      count=$((count + 1))
      actual=$(cd "$work/checkout" && bash -c "$command" 2>&1 | grep -v '^Time: ')
      wanted=$(grep -v '^Time: ' <<<"$expected")
      if [ "$actual" != "$wanted" ]; then
        echo "README sample differs: $command"
        diff <(echo "$wanted") <(echo "$actual") | head -20
      fi
      check "sample: $command" [ "$actual" = "$wanted" ]
      ;;
    *) expected+="$line"$'\n' ;;
  esac
done <<<"$samples"
check "the README has samples" [ "$count" -ge 5 ]
finish
