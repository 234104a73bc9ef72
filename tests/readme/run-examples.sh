#!/usr/bin/env bash
# Runs the README's shell examples, in the order the README gives them, the way a reader
# would type them at the top of a clone: in a fresh temporary folder laid out like one
# (scripts/ and the build trees linked in, an empty docs/), so nothing is written into the
# repository. Fails at the first command that fails.
#   run-examples.sh SOURCE_DIR NATIVE_TREE                 every example but the Windows ones
#   run-examples.sh SOURCE_DIR NATIVE_TREE WINELIB_TREE    only the Windows ones (under wine64)
#
# The README marks blocks with a comment on the line before the fence:
#   <!-- example: set-up -->   installs and builds: not run. Its `scripts/demo.sh ARGS` builds
#                              the tools and then runs orvane-render ARGS, which is what runs here
#                              (the tree is built already); `scripts/test.sh` is left out.
#   <!-- example: wine -->     needs the Winelib tree and wine64: run only in the Winelib tree.
#   <!-- example: system -->   installs into the system or the user's home: not run.
# Every other ```sh block runs as it stands.
set -euo pipefail
if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: $0 SOURCE_DIR NATIVE_TREE [WINELIB_TREE]" >&2
  exit 2
fi
SOURCE=$(cd "$1" && pwd)
NATIVE=$(cd "$2" && pwd)
WINELIB=${3:+$(cd "$3" && pwd)}
README=$SOURCE/README.md

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvane-readme-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/build" "$WORK/docs"
ln -s "$SOURCE/scripts" "$WORK/scripts"
ln -s "$NATIVE" "$WORK/build/native"
if [[ -n $WINELIB ]]; then
  # Only the programs: the Wine prefix the examples make stays in this folder.
  mkdir -p "$WORK/build/winelib"
  ln -s "$WINELIB/host" "$WORK/build/winelib/host"
  ln -s "$WINELIB/dll" "$WORK/build/winelib/dll"
fi

# The ```sh blocks as "KIND<TAB>LINE", the fence's own indentation removed; KIND is the
# block's mark or "plain".
extract() {
  awk '
    /^[[:space:]]*<!-- example: [a-z-]+ -->[[:space:]]*$/ { match($0, /example: [a-z-]+/); mark = substr($0, RSTART + 9, RLENGTH - 9); next }
    !inside && /^[[:space:]]*```sh[[:space:]]*$/ { inside = 1; indent = index($0, "`") - 1; kind = mark ? mark : "plain"; mark = ""; blocks++; next }
    inside && /^[[:space:]]*```[[:space:]]*$/ { inside = 0; next }
    inside { line = $0; if (substr(line, 1, indent) ~ /^[[:space:]]*$/) line = substr(line, indent + 1); print kind "\t" line; next }
    /[^[:space:]]/ { mark = "" }
    END { if (inside) { print "unterminated ```sh block" > "/dev/stderr"; exit 1 } }
  ' "$README"
}

# Each command (lines ending in "\" joined) is echoed before it runs; what a sourced script
# does is not.
script=$WORK/examples.sh
echo 'set -euo pipefail' > "$script"
ran=0 skipped=0 command=""
emit() {
  printf 'printf "+ README: %%s\\n" %q\n%s\n' "$1" "$1" >> "$script"
}
while IFS=$'\t' read -r kind line; do
  if [[ -n $WINELIB && $kind != wine ]] || [[ -z $WINELIB && $kind == wine ]]; then
    [[ -n $line ]] && skipped=$((skipped + 1))
    continue
  fi
  if [[ $kind == system ]]; then
    [[ -n $line ]] && skipped=$((skipped + 1))
    continue
  fi
  if [[ $kind == set-up ]]; then
    case $line in
      scripts/demo.sh*) line="build/native/tools/render/orvane-render${line#scripts/demo.sh}" ;;
      scripts/test.sh*) skipped=$((skipped + 1)); continue ;;
      '') ;;
      *) echo "run-examples: a set-up block holds \"$line\"; mark only scripts/demo.sh and scripts/test.sh" >&2; exit 1 ;;
    esac
  fi
  if [[ $line == *\\ ]]; then
    command+="${line%\\} "
    continue
  fi
  command+=$line
  if [[ -n ${command// /} && $command != \#* ]]; then
    ran=$((ran + 1))
    emit "$command"
  fi
  command=""
done < <(extract)

if [[ $ran == 0 ]]; then
  echo "run-examples: no example to run in $README" >&2
  exit 1
fi
# The set-up step must build every program the examples run.
built=" $(sed -n 's/.*--target \(.*\) >.*/\1/p' "$SOURCE/scripts/demo.sh") "
for program in $(grep -o 'build/native/[^ ]*' "$script" | xargs -r -n1 basename | sort -u); do
  if [[ $built != *" $program "* ]]; then
    echo "run-examples: the README runs $program, which scripts/demo.sh does not build" >&2
    exit 1
  fi
done
echo "run-examples: $ran README commands to run in $WORK ($skipped left to the other tree or to set-up)"
docs_before=$(ls -l --time-style=full-iso "$SOURCE/docs")
(cd "$WORK" && bash "$script")
if [[ $(ls -l --time-style=full-iso "$SOURCE/docs") != "$docs_before" ]]; then
  echo "run-examples: the examples wrote into $SOURCE/docs" >&2
  exit 1
fi
echo "run-examples: every example ran"
