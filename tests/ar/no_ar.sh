#!/usr/bin/env bash
# The station on air from end to end: a local Icecast, a station imported from generated audio
# files, `lumavox-cli ar` on it and ffprobe as a listener. Checks that what the listener hears
# announced follows the queue and the logged plays, that a click changes the song on air within
# seconds and a new level reaches the next entries, and that SIGTERM ends every process.
#   no_ar.sh LUMAVOX-CLI
set -euo pipefail
CLI=$(realpath "$1")
for p in liquidsoap icecast2 ffmpeg ffprobe curl sqlite3; do
  command -v "$p" >/dev/null || { echo "sem $p: teste pulado" >&2; exit 77; }
done

T=$(mktemp -d)
chmod 755 "$T"
PIDS=()
encerrar() {
  local p
  for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$T"
}
trap encerrar EXIT
falha() {
  echo "FALHOU: $*" >&2
  for f in ar.out ar.err icecast/log/error.log; do [ -f "$T/$f" ] && { echo "--- $f" >&2; tail -30 "$T/$f" >&2; }; done
  exit 1
}
agora_ms() { date +%s%3N; }

# --- Icecast on the loopback address, as its own user when we are root (it refuses root).
PORTA=$((20000 + RANDOM % 20000))
SENHA=segredo$RANDOM
mkdir -p "$T/icecast/log"
dono=""
if [ "$(id -u)" -eq 0 ]; then
  chown icecast2 "$T/icecast/log"
  dono="<changeowner><user>icecast2</user><group>icecast</group></changeowner>"
fi
cat >"$T/icecast/icecast.xml" <<XML
<icecast>
  <limits><clients>20</clients><sources>4</sources><burst-size>65536</burst-size></limits>
  <authentication><source-password>$SENHA</source-password><admin-password>$SENHA</admin-password></authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>$PORTA</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths><basedir>/usr/share/icecast2</basedir><logdir>$T/icecast/log</logdir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>2</loglevel></logging>
  <security><chroot>0</chroot>$dono</security>
  <mount><mount-name>/lumavox.mp3</mount-name><charset>UTF-8</charset></mount>
</icecast>
XML
icecast2 -c "$T/icecast/icecast.xml" >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$PORTA/status-json.xsl" >/dev/null && break; sleep 0.1; done
curl -sf "http://127.0.0.1:$PORTA/status-json.xsl" >/dev/null || falha "o Icecast não subiu"

# --- 55 songs of 6 s. The file's own ARTIST tag differs from the collection's Artista (taken
# from the ARTISTA tag), so the stream must show the collection's.
mkdir -p "$T/musica"
ffmpeg -v error -f lavfi -i "sine=frequency=330:duration=6" -ac 2 -ar 44100 -c:a libvorbis -q:a 1 "$T/base.ogg"
for i in $(seq 55); do
  ffmpeg -v error -i "$T/base.ogg" -c copy -metadata title="Canção $i" -metadata artist="Arquivo $i" \
    -metadata ARTISTA="Cantor $((i % 9))" "$T/musica/m$i.ogg"
done
E="$T/estacao"
"$CLI" importar --from "$T/musica" --dir "$E" >/dev/null
"$CLI" nivel --dir "$E" 50

# --- A wrong source password ends ar at once with one line.
rc=0
timeout 20 "$CLI" ar --dir "$E" --icecast "icecast://source:errada@127.0.0.1:$PORTA/x.ogg" >/dev/null 2>"$T/ar.err" || rc=$?
[ $rc -eq 1 ] && [ "$(wc -l <"$T/ar.err")" -eq 1 ] && grep -q 'recusou' "$T/ar.err" ||
  falha "senha errada: código $rc, stderr: $(cat "$T/ar.err")"

# --- On air, with a listener polling what Icecast announces and what ffprobe reads.
"$CLI" ar --dir "$E" --icecast "icecast://source:$SENHA@127.0.0.1:$PORTA/lumavox.mp3" >"$T/ar.out" 2>"$T/ar.err" &
AR=$!
PIDS+=($AR)
ouvinte() {
  while :; do
    local t titulo
    t=$(agora_ms)
    titulo=$(timeout 5 ffprobe -v quiet -of default=nw=1:nk=1 -show_entries format_tags=StreamTitle \
      "http://127.0.0.1:$PORTA/lumavox.mp3" || true)
    [ -n "$titulo" ] && echo "$t|$titulo" >>"$T/ouvinte.log"
    sleep 0.3
  done
}
ouvinte &
OUVINTES=($!)
PIDS+=($!)
# What Icecast announces, polled more often than a listener can connect on a busy machine.
anunciado() {
  while :; do
    curl -sf "http://127.0.0.1:$PORTA/status-json.xsl" | grep -o '"title":"[^"]*"' | head -1 |
      sed "s/^/$(agora_ms)|/; s/\"title\":\"//; s/\"\$//" >>"$T/anunciado.log" || true
    sleep 0.2
  done
}
anunciado &
OUVINTES+=($!)
PIDS+=($!)

linhas_no_ar() { grep -c ' no ar ' "$T/ar.out" 2>/dev/null || true; }
esperar_linhas() {  # esperar_linhas N SEGUNDOS
  local limite=$(($(agora_ms) + $2 * 1000))
  while [ "$(linhas_no_ar)" -lt "$1" ]; do
    [ "$(agora_ms)" -lt $limite ] || falha "esperava $1 músicas no ar em $2 s, vieram $(linhas_no_ar)"
    kill -0 $AR 2>/dev/null || falha "lumavox-cli ar terminou antes da hora"
    sleep 0.1
  done
}
esperar_linhas 3 40
grep -q "no ar: http://127.0.0.1:$PORTA/lumavox.mp3" "$T/ar.out" || falha "ar não disse a URL do ouvinte"

# A click just after a song started: the next song must come from the engine's new choice.
esperar_linhas $(($(linhas_no_ar) + 1)) 15
clicar() {  # clicar CONTAGEM: a click one second into the song on air; sets clique and troca
  sleep 1
  local antes
  antes=$(linhas_no_ar)
  clique=$(agora_ms)
  [ "$("$CLI" avancar --dir "$E")" = "clique $1" ] || falha "o clique não contou $1"
  esperar_linhas $((antes + 1)) 10
  troca=$(agora_ms)
}
clicar 1
clique1=$clique troca1=$troca
# A second click on the song the first one brought: two in a row.
clicar 2
clique2=$clique troca2=$troca

"$CLI" nivel --dir "$E" 80
antes=$(linhas_no_ar)
limite=$(($(agora_ms) + 30000))
until grep ' no ar ' "$T/ar.out" | tail -n +$((antes + 1)) | grep -q 'nível 80:'; do
  [ "$(agora_ms)" -lt $limite ] || falha "o nível 80 não chegou às entradas seguintes"
  sleep 0.2
done
esperar_linhas $(($(linhas_no_ar) + 1)) 15
sleep 2

inicio_parada=$(agora_ms)
kill -TERM $AR
rc=0
wait $AR || rc=$?
parada=$(($(agora_ms) - inicio_parada))
[ $rc -eq 0 ] || falha "ar saiu com $rc após SIGTERM"
kill -9 "${OUVINTES[@]}" 2>/dev/null || true
[ $parada -le 10000 ] || falha "ar levou $parada ms para encerrar"
sleep 0.5
if pgrep -f "$E" >/dev/null; then pgrep -af "$E" >&2; falha "processos ficaram depois do SIGTERM"; fi

# --- What aired, what was logged and what the listener heard.
grep ' no ar ' "$T/ar.out" | sed -E 's/^[0-9:]+ no ar ([0-9]+) código ([0-9]+) nível ([0-9]+): (.*)$/\1|\2|\3|\4/' >"$T/tocadas"
n=$(wc -l <"$T/tocadas")
sort -t'|' -k1,1n -c "$T/tocadas" 2>/dev/null || falha "entradas fora da ordem da fila: $(cut -d'|' -f1 "$T/tocadas" | tr '\n' ' ')"
[ "$(cut -d'|' -f1 "$T/tocadas" | sort -u | wc -l)" -eq "$n" ] || falha "uma entrada tocou duas vezes"
banco=$(sqlite3 "$E/lumavox.db" "SELECT Musica FROM Logs WHERE Tipo = 0 ORDER BY Codigo")
[ "$banco" = "$(cut -d'|' -f2 "$T/tocadas")" ] || falha "o banco de log não tem as tocadas do ar: $(echo $banco) / $(cut -d'|' -f2 "$T/tocadas" | tr '\n' ' ')"
grep -q 'Arquivo' "$T/ouvinte.log" && falha "o stream anunciou a tag do arquivo em vez do acervo"
# What the listener read and what Icecast announced, consecutive repeats collapsed, appear in
# the order the songs aired. (Songs only seconds long may pass between two listener polls.)
em_ordem() {  # em_ordem LOG MINIMO
  cut -d'|' -f2 "$1" | grep -v '^ *-* *$' | uniq >"$1.titulos"
  awk -F'|' 'NR == FNR { esperado[++m] = $4; next } { while (i < m && esperado[++i] != $0); if (esperado[i] != $0) { print "fora de ordem: " $0; exit 1 } }' \
    "$T/tocadas" "$1.titulos" || falha "$(basename "$1"): títulos fora da ordem das tocadas"
  [ "$(wc -l <"$1.titulos")" -ge "$2" ] || falha "$(basename "$1"): só $(wc -l <"$1.titulos") títulos"
}
em_ordem "$T/ouvinte.log" 3
em_ordem "$T/anunciado.log" $((n - 2))
# After the click, what Icecast announces changes.
primeiro_depois() { awk -F'|' -v t="$1" -v antes="$2" '$1 > t && $2 != antes { print $1; exit }' "$T/anunciado.log"; }
titulo_em() { awk -F'|' -v t="$1" '$1 <= t { x = $2 } END { print x }' "$T/anunciado.log"; }
anunciado1=$(primeiro_depois "$clique1" "$(titulo_em "$clique1")")
[ -n "$anunciado1" ] || falha "o Icecast não anunciou a troca depois do clique"
echo "tocadas: $n; clique→no ar: $((troca1 - clique1)) ms e $((troca2 - clique2)) ms; clique→anúncio do Icecast: $((anunciado1 - clique1)) ms; títulos lidos pelo ffprobe: $(wc -l <"$T/ouvinte.log.titulos"); SIGTERM→fim: $parada ms"
[ $((troca1 - clique1)) -le 5000 ] && [ $((troca2 - clique2)) -le 5000 ] || falha "o clique levou mais de 5 s para mudar a música"

# --- The default format, Ogg Vorbis, on its own mount.
# With a level curve: ar writes its level before the engine's first choice.
echo "00:00 70" >"$T/curva"
"$CLI" ar --dir "$E" --curva "$T/curva" --icecast "icecast://source:$SENHA@127.0.0.1:$PORTA/lumavox.ogg" >"$T/ar.out" 2>"$T/ar.err" &
AR=$!
PIDS+=($AR)
esperar_linhas 1 30
sleep 1
codec=$(timeout 10 ffprobe -v quiet -of default=nw=1:nk=1 -show_entries stream=codec_name "http://127.0.0.1:$PORTA/lumavox.ogg" || true)
[ "$codec" = vorbis ] || falha "o ponto .ogg não traz Vorbis ($codec)"
grep ' no ar ' "$T/ar.out" | head -1 | grep -q 'nível 70:' || falha "a curva não deu o nível 70"
# Icecast reads an Ogg title from the new stream's headers, a second or two after the song starts
# on air, by which time a 6 s song may be near its end: any song of this run will do.
anunciou_do_ar() {
  local titulo
  titulo=$(curl -sf "http://127.0.0.1:$PORTA/status-json.xsl" | grep -o '"title":"[^"]*"' | sed 's/^"title":"//; s/"$//') || return 1
  [ -n "$titulo" ] && grep ' no ar ' "$T/ar.out" | sed -E 's/^.* nível [0-9]+: //; s/^.* - //' | grep -qxF "$titulo"
}
limite=$(($(agora_ms) + 15000))
until anunciou_do_ar; do
  [ "$(agora_ms)" -lt $limite ] || falha "o Icecast não anuncia o título de nenhuma música no ar ($(grep ' no ar ' "$T/ar.out" | sed -E 's/^.* nível [0-9]+: //' | tr '\n' ';'))"
  sleep 0.2
done
kill -TERM $AR
wait $AR || falha "ar (ogg) não terminou limpo"
echo "ok"
