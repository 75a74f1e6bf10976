#!/bin/sh
# help2man's view of the game: `man_help.sh BINARY ARGS...` runs BINARY, but
# for --help drops the tagline and writes the usage lines as help2man reads a
# synopsis ("Usage:", one "or:" line per form, wrapped lines joined).
bin="$1"
shift
if [ "${1:-}" != "--help" ]; then exec "$bin" "$@"; fi
"$bin" --help | sed 1d | awk '
  /^usage: / { sub(/^usage: /, "Usage: "); line = $0; next }
  /^       cumulo / { print line; sub(/^ +/, "  or:  "); line = $0; next }
  /^ +\[/ { sub(/^ +/, " "); line = line $0; next }
  { if (line != "") print line; line = ""; print }
  END { if (line != "") print line }'
