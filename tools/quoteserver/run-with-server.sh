#!/usr/bin/env bash
# Starts the test quote server on a loopback port beside the terminal, names it as the quote site
# in the program folder's Setting/Communication.ini, runs the terminal and ends the server with it.
# Usage: run-with-server.sh <program folder> [terminal arguments...]. The folder holds the
# terminal and the tools beside it (quoteserver, prepare-program-folder), as the release build's
# build/release/bin does.
#
# The server serves the market the terminal holds, one trading day on: the sample of the same
# seed (SAMPLE_SEED, default that of prepare-program-folder) made with --next-day into a folder of
# its own for this run, so that its day follows the store's last day and its previous closes are
# the store's last closes. Its login grants every market it holds (Hong Kong, futures, spot and
# forex as well as the shares), so that the terminal asks it for all of them rather than its own
# store of the day before. QUOTESERVER_PORT sets its port (default 17709) and NEWS_HTTP_PORT the
# port of the news feeds it serves over HTTP (default 17710; RSSItemData/NewsHosts.ini is pointed
# at it); a port that is taken (another program, or a terminal started before with this script)
# is said and a free one taken in its place, 0 takes a free one. The server answers the
# information requests from the sample tables in tools/quoteserver/info, and is the terminal's
# information site too (the intraday information markers come over that connection, read through
# the information library).
set -euo pipefail
bin=${1:?usage: run-with-server.sh <program folder> [arguments...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../engine-flags.sh"
info=$here/info

# Whether nothing listens on the loopback port (bound as the server binds it, reusing the address).
port_free() {
  python3 -c 'import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(1)' "$1"
}
free_port() {
  python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}
# The port of the variable $1 (default $2) for $3 when it is free; else a free one ($4 leaves 0,
# for a server that takes any port itself), said together with the variable that chooses it.
pick_port() {
  local name=$1 wanted=${!1:-$2} what=$3
  picked=$wanted
  if [ "$wanted" = 0 ] || port_free "$wanted"; then
    [ "$wanted" != 0 ] || [ -n "${4:-}" ] || picked=$(free_port)
    return 0
  fi
  if [ -n "${4:-}" ]; then picked=0; else picked=$(free_port); fi
  echo "port $wanted is taken (another program listens there, perhaps a terminal started before with this script):" \
    "$what ${4:-on port $picked} instead ($name=<port> chooses the port)"
}

pick_port QUOTESERVER_PORT 17709 "the test quote server listens" "on a free port"
port=$picked
mkdir -p "$bin/Setting"
# The sample feeds of the industry news are served as the news sites of RSSItemData/NewsHosts.ini.
web=()
if [ -d "$bin/RSSItemData/feeds" ]; then
  pick_port NEWS_HTTP_PORT 17710 "the news feeds are served"
  http_port=$picked
  hosts=$bin/RSSItemData/NewsHosts.ini
  if [ -f "$hosts" ]; then LC_ALL=C sed -i -E "s#(http://127\.0\.0\.1:)[0-9]+#\1$http_port#g" "$hosts"; fi
  web=(--http-folder "$bin/RSSItemData/feeds" --http-port "$http_port")
fi

# The server's market: the terminal's sample one trading day on, in a folder of this run.
market=$(mktemp -d)
trap 'rm -rf "$market"' EXIT
seed=()
if [ -n "${SAMPLE_SEED:-}" ]; then seed=(--seed "$SAMPLE_SEED"); fi
if ! "$bin/prepare-program-folder" "$market" "${seed[@]}" --next-day >/dev/null; then
  echo "the test quote server's market could not be prepared" >&2
  exit 1
fi

coproc SERVER {
  exec "$bin/quoteserver" --port "$port" --data "$market" --write-sites "$bin/Setting/Communication.ini" \
    --login-flags 127 --info "$info" --info-site 1 "${web[@]}"
}
server_pid=$SERVER_PID
exec {from_server}<&"${SERVER[0]}" {to_server}>&"${SERVER[1]}"
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$market"' EXIT
# The server prints its address once it listens; without it the terminal starts alone, on the
# data of its store.
if read -r -t 30 line <&"$from_server"; then
  echo "the test quote server: $line"
else
  echo "the test quote server did not start (its reason above): the terminal starts without it" >&2
fi
status=0
"$bin/FennoStar" "$@" || status=$?
echo quit >&"$to_server" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
rm -rf "$market"
trap - EXIT
exit "$status"
