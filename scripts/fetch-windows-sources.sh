#!/usr/bin/env bash
# Fetches the third-party sources that the Windows build compiles itself, from Debian's
# source packages, and unpacks them under build/third-party/<package>-<version>/:
#   libebur128 (the tests' reference loudness meter), RtAudio and RtMidi (audio and MIDI I/O).
# apt runs with a private configuration under build/apt/: source entries derived from the
# machine's configured Debian mirrors, and state, lists and cache folders of its own. The
# machine's apt setup is left as it is. Versions are pinned and every file's SHA-256 is
# checked before anything is unpacked. Idempotent: packages already unpacked are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

# package version, then the SHA-256 of each file to fetch: the .dsc, the original tarball and
# Debian's changes. libebur128 is taken from its original tarball alone (vouched for by the
# .dsc): only its library source is compiled, and Debian's mirrors here do not serve its
# changes tarball.
packages=(
  "libebur128 1.2.6-1
   46140388068887be8fe9916e9c01f34a1117a7b37e972be512df5afb6aaa31fe libebur128_1.2.6-1.dsc
   baa7fc293a3d4651e244d8022ad03ab797ca3c2ad8442c43199afe8059faa613 libebur128_1.2.6.orig.tar.gz"
  "rtaudio 5.2.0~ds1-2
   8ce19a1f8eb9c58969b4782ade564e8c6170fdae64bb558c9c7341074e15832d rtaudio_5.2.0~ds1-2.dsc
   a18ab2e3a7bcc4755709ad3b86bf85cc829e5ad65fe59d6d4e8bcce2a7d669ef rtaudio_5.2.0~ds1.orig.tar.xz
   2a01ebeb0d866a452b461debd12bb1cbb94f46501bba325fd13ecc508071ac04 rtaudio_5.2.0~ds1-2.debian.tar.xz"
  "rtmidi 5.0.0-3
   7c1b92e1b7a7f5f14ccc72f4cc5c7d06d2b6f61ced155d0d4a1585d7080c016d rtmidi_5.0.0-3.dsc
   c7923e4eee82b06c007435892cb2c3212d9007fa482c6b718943bda71c02c5a7 rtmidi_5.0.0.orig.tar.gz
   fe0a0b1c5cf322cf42a3019222db1da6504b5a390f54a75a97321a66fffa9d18 rtmidi_5.0.0-3.debian.tar.xz"
)

out=$PWD/build/third-party
apt_dir=$PWD/build/apt

unpacked_dir() { echo "$out/$1-$2"; }

missing=()
for entry in "${packages[@]}"; do
  read -r name version _ <<<"$entry"
  [[ -f $(unpacked_dir "$name" "$version")/.unpacked ]] || missing+=("$entry")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "fetch-windows-sources: all sources present in $out"
  exit 0
fi

# Source entries for every binary entry the machine has: deb822 stanzas and one-line entries.
write_source_entries() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
  done >"$apt_dir/etc/sources.list.d/derived.sources"
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' >"$apt_dir/etc/sources.list" || true
  if [[ ! -s $apt_dir/etc/sources.list.d/derived.sources && ! -s $apt_dir/etc/sources.list ]]; then
    echo "fetch-windows-sources: no Debian mirror is configured in /etc/apt" >&2
    exit 1
  fi
}

mkdir -p "$apt_dir"/{etc/sources.list.d,etc/preferences.d,state/lists/partial,cache/archives/partial,downloads} "$out"
: >"$apt_dir/state/status"
write_source_entries
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/etc/sources.list";
Dir::Etc::SourceParts "$apt_dir/etc/sources.list.d";
Dir::Etc::Preferences "$apt_dir/etc/preferences";
Dir::Etc::PreferencesParts "$apt_dir/etc/preferences.d";
Dir::State "$apt_dir/state";
Dir::State::Lists "$apt_dir/state/lists";
Dir::State::status "$apt_dir/state/status";
Dir::Cache "$apt_dir/cache";
Debug::NoLocking "true";
APT::Sandbox::User "root";
EOF
export APT_CONFIG=$apt_dir/apt.conf

echo "fetch-windows-sources: reading the source lists of the configured mirrors"
apt-get -q update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }

for entry in "${missing[@]}"; do
  read -r name version _ <<<"$entry"
  downloads=$apt_dir/downloads/$name-$version
  rm -rf "$downloads"
  mkdir -p "$downloads"
  echo "fetch-windows-sources: $name $version"
  files=$(tail -n +2 <<<"$entry")
  if grep -q '\.debian\.tar\.' <<<"$files"; then
    parts=("")
  else
    parts=(--dsc-only --tar-only)
  fi
  for part in "${parts[@]}"; do
    (cd "$downloads" && apt-get -q source --download-only $part "$name=$version" >>download.log 2>&1) ||
      { cat "$downloads/download.log" >&2; exit 1; }
  done

  # Every pinned file, checked before anything is unpacked.
  dsc= orig=
  while read -r sum file; do
    [[ -n $sum ]] || continue
    echo "$sum  $downloads/$file" | sha256sum --quiet -c - ||
      { echo "fetch-windows-sources: $file does not match its pinned checksum" >&2; exit 1; }
    case $file in
      *.dsc) dsc=$file ;;
      *.orig.tar.*) orig=$file ;;
    esac
  done <<<"$files"

  target=$(unpacked_dir "$name" "$version")
  rm -rf "$target"
  mkdir -p "$target"
  if [[ ${parts[0]} == "" ]]; then
    (cd "$downloads" && rm -rf "$target" && dpkg-source -q --no-copy -x "$dsc" "$target" >unpack.log 2>&1) ||
      { cat "$downloads/unpack.log" >&2; exit 1; }
  else
    tar -xf "$downloads/$orig" -C "$target" --strip-components=1
  fi
  touch "$target/.unpacked"
done
echo "fetch-windows-sources: unpacked into $out"
