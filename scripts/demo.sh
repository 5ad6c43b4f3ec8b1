#!/usr/bin/env bash
# The main job: build, make a demo station whose songs are their own titles spoken over a short
# chord, start a local Icecast and put the station on air with `lumavox-cli ar`. Prints the URL a
# listener opens (any player: mpv, VLC, a browser) and each song as it airs, until Ctrl-C.
#   scripts/demo.sh [--curva FILE]      (further options go to lumavox-cli ar)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumavox-cli
CLI=$PWD/build/src/cli/lumavox-cli
DEMO=$PWD/demo

# The station, made once: 60 songs, each one's media a real audio file saying what it is.
if [ ! -f "$DEMO/.audio-da-demo" ]; then
  rm -rf "$DEMO"
  "$CLI" demo --dir "$DEMO" --musicas 60
  echo "gravando o áudio das músicas (espeak-ng + ffmpeg)..."
  tmp=$(mktemp -d)
  # Code, artist and title of every song of both playlists (day and night).
  for agora in "2026-01-01 12:00:00" "2026-01-01 03:00:00"; do
    "$CLI" acervo --dir "$DEMO" --json --now "$agora" | awk '
      /"codigo":/ { gsub(/[^0-9]/, ""); c = $0 }
      /"Artista":/ { sub(/^[^:]*: "/, ""); sub(/",?$/, ""); a = $0 }
      /"Title":/ { sub(/^[^:]*: "/, ""); sub(/",?$/, ""); print c "|" a "|" $0 }'
  done | sort -u -t'|' -k1,1 | while IFS='|' read -r codigo artista titulo; do
    codigo=$((10#$codigo))
    midia="$DEMO/mre/$(printf '%07d' "$codigo").mre"
    [ -f "$midia" ] || continue  # a song the demo left without media stays without
    espeak-ng -v pt-br -s 150 -w "$tmp/voz.wav" "$titulo, com $artista." </dev/null 2>/dev/null
    ffmpeg -nostdin -v error -y -i "$tmp/voz.wav" -f lavfi -i "sine=frequency=$((220 + codigo % 12 * 20)):duration=5" \
      -filter_complex "[0]aresample=44100,aformat=channel_layouts=mono[v];[1]volume=0.2,afade=t=out:st=3:d=2[t];[v][t]concat=n=2:v=0:a=1" \
      -c:a libvorbis -q:a 3 -f ogg "$midia"
  done
  rm -rf "$tmp"
  touch "$DEMO/.audio-da-demo"
fi

# A local Icecast, unprivileged: as root it changes to its own user, as anyone else it stays them.
PORTA=${LUMAVOX_DEMO_PORTA:-8000}
while (echo >"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null; do PORTA=$((PORTA + 1)); done
SENHA=demo$RANDOM$RANDOM
mkdir -p "$DEMO/icecast/log"
dono=""
if [ "$(id -u)" -eq 0 ]; then
  chown -R icecast2 "$DEMO/icecast/log"
  dono="<changeowner><user>icecast2</user><group>icecast</group></changeowner>"
fi
cat >"$DEMO/icecast/icecast.xml" <<XML
<icecast>
  <limits><clients>50</clients><sources>2</sources></limits>
  <authentication><source-password>$SENHA</source-password><admin-password>$SENHA</admin-password></authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>$PORTA</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths><basedir>/usr/share/icecast2</basedir><logdir>$DEMO/icecast/log</logdir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>2</loglevel></logging>
  <security><chroot>0</chroot>$dono</security>
</icecast>
XML
icecast2 -c "$DEMO/icecast/icecast.xml" >/dev/null 2>&1 &
ICECAST=$!
trap 'kill $ICECAST 2>/dev/null; wait $ICECAST 2>/dev/null || true' EXIT
for _ in $(seq 50); do (echo >"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null && break; sleep 0.1; done

echo "Ctrl-C para sair. Num outro terminal: $CLI avancar --dir $DEMO   (pula a música)"
echo "                                      $CLI nivel --dir $DEMO 80  (mais ritmo)"
"$CLI" ar --dir "$DEMO" --icecast "icecast://source:$SENHA@127.0.0.1:$PORTA/lumavox.ogg" "$@" &
AR=$!
# Ctrl-C reaches ar through the terminal; a signal sent to this script alone is passed on.
trap 'kill -INT $AR 2>/dev/null || true' INT TERM
wait $AR || wait $AR || true
