#!/bin/sh
# Runs a command with a PulseAudio server of its own, as the Windows device tests need it:
# a null sink "Null Output" (the default sink; its monitor is the default source) and a second
# one whose name is not ASCII, "Ausgang-Größe" (UTF-8), in a fresh runtime folder that the
# command's PulseAudio clients (Wine's PulseAudio driver) find through XDG_RUNTIME_DIR and
# PULSE_SERVER. The server ends with the command; its log stays in the folder while it runs.
# Its process id is in ORVEL_PULSE_PID, for tests that kill it.
#   with-pulseaudio.sh COMMAND [ARGUMENTS...]
set -u
if ! command -v pulseaudio >/dev/null; then
  echo "with-pulseaudio: pulseaudio is not installed" >&2
  exit 1
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -m 700 "$folder/runtime" "$folder/home"
export XDG_RUNTIME_DIR="$folder/runtime"
HOME="$folder/home" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1" >"$folder/pulseaudio.log" 2>&1 &
server=$!
export ORVEL_PULSE_PID=$server
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
tries=0
until pactl info >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 $server 2>/dev/null; then
    echo "with-pulseaudio: the server did not start:" >&2
    cat "$folder/pulseaudio.log" >&2
    kill $server 2>/dev/null
    exit 1
  fi
  sleep 0.05
done
if ! pactl load-module module-null-sink sink_name=groesse \
       sink_properties=device.description=Ausgang-Größe >/dev/null ||
   ! pactl set-default-sink null || ! pactl set-default-source null.monitor; then
  echo "with-pulseaudio: the second sink cannot be made" >&2
  kill $server
  exit 1
fi
"$@"
status=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $status
