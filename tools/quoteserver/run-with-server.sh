#!/usr/bin/env bash
# Starts the test quote server on a loopback port beside the terminal, names it as the quote site
# in the program folder's Setting/Communication.ini, runs the terminal and ends the server with it.
# Usage: run-with-server.sh <program folder> [terminal arguments...]; QUOTESERVER_PORT sets the
# port (default 17709). The server answers the information requests from the sample tables in
# tools/quoteserver/info, and is the terminal's information site too (the intraday information
# markers come over that connection, read through the information library).
set -euo pipefail
bin=${1:?usage: run-with-server.sh <program folder> [arguments...]}
shift
port=${QUOTESERVER_PORT:-17709}
mkdir -p "$bin/Setting"
info=$(cd "$(dirname "$0")" && pwd)/info
# The sample feeds of the industry news are served as the news sites of RSSItemData/NewsHosts.ini.
web=()
if [ -d "$bin/RSSItemData/feeds" ]; then web=(--http-folder "$bin/RSSItemData/feeds" --http-port "${NEWS_HTTP_PORT:-17710}"); fi
coproc SERVER { exec "$bin/quoteserver" --port "$port" --write-sites "$bin/Setting/Communication.ini" --info "$info" --info-site 1 "${web[@]}"; }
server_pid=$SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
# The server prints its address once it listens.
if ! read -r -t 10 line <&"${SERVER[0]}"; then
  echo "the test quote server did not start" >&2
  exit 1
fi
echo "$line"
status=0
"$bin/FennoStar" "$@" || status=$?
echo quit >&"${SERVER[1]}" || true
wait "$server_pid" 2>/dev/null || true
trap - EXIT
exit "$status"
